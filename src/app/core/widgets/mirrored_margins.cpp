/*
 * Keeps a layout's margins written by reading side: apply attaches one helper per layout as its
 * child, which sets the margins at once and again on each layout-direction change of the layout's
 * widget, swapping left and right while that widget is right to left.
 */
#include "core/widgets/mirrored_margins.h"

#include <QEvent>
#include <QLayout>
#include <QWidget>

void MirroredMargins::apply(QLayout *layout, QMargins startTopEndBottom)
{
    QWidget *widget = layout->parentWidget();
    Q_ASSERT_X(widget, "MirroredMargins", "the layout belongs to no widget yet");
    // With no widget, for example when the assertion is compiled out, the margins are set as given
    // and never follow a direction change.
    if (!widget) {
        layout->setContentsMargins(startTopEndBottom);
        return;
    }
    // One per layout: a second call only changes the margins.
    if (auto *existing = layout->findChild<MirroredMargins *>(QString(), Qt::FindDirectChildrenOnly)) {
        existing->m_margins = startTopEndBottom;
        existing->place();
        return;
    }
    new MirroredMargins(layout, widget, startTopEndBottom);
}

MirroredMargins::MirroredMargins(QLayout *layout, QWidget *widget, QMargins margins)
    : QObject(layout), m_layout(layout), m_widget(widget), m_margins(margins)
{
    m_widget->installEventFilter(this);
    place();
}

void MirroredMargins::place()
{
    const QMargins &m = m_margins;
    // For example, (16, 8, 4, 8) in a right-to-left widget becomes (4, 8, 16, 8).
    m_layout->setContentsMargins(m_widget->layoutDirection() == Qt::RightToLeft
                                     ? QMargins(m.right(), m.top(), m.left(), m.bottom())
                                     : m);
}

bool MirroredMargins::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_widget && event->type() == QEvent::LayoutDirectionChange)
        place();
    // The event goes on unchanged; the filter only watches.
    return QObject::eventFilter(watched, event);
}

#include "core/widgets/fold_fade.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QScrollBar>

FoldFade *FoldFade::attach(QAbstractScrollArea *area) {
    if (FoldFade *existing = of(area)) return existing;
    return new FoldFade(area);
}

FoldFade *FoldFade::of(const QAbstractScrollArea *area) {
    return area != nullptr ? area->findChild<FoldFade *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

FoldFade::FoldFade(QAbstractScrollArea *area) : QWidget(area), m_area(area), m_viewport(area->viewport()) {
    setObjectName(QStringLiteral("foldFade"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    QScrollBar *bar = area->verticalScrollBar();
    connect(bar, &QScrollBar::valueChanged, this, &FoldFade::follow);
    connect(bar, &QScrollBar::rangeChanged, this, &FoldFade::follow);
    m_viewport->installEventFilter(this);
    follow();
}

bool FoldFade::eventFilter(QObject *watched, QEvent *event) {
    // The view's events go on while the area's destructor takes it down, when
    // nothing of the area may be called: the view is known by its own
    // pointer, and a resize comes only from a live area.
    if (event->type() == QEvent::Resize && watched == m_viewport) follow();
    return QWidget::eventFilter(watched, event);
}

void FoldFade::follow() {
    if (m_area == nullptr) return;
    const QScrollBar *bar = m_area->verticalScrollBar();
    // Over the view's bottom edge only, so the scroll bar stays clear.
    const QRect view = m_area->viewport()->geometry();
    setGeometry(view.left(), view.bottom() + 1 - kHeight, view.width(), kHeight);
    setVisible(bar->value() < bar->maximum());
    raise();
}

namespace {

// The colour the page shows behind the view: that of the nearest widget
// round it that paints a solid background of its own. The scroll area and
// its viewport paint none (the theme makes them transparent, and a style
// sheet's transparent background reads as opaque black in the palette).
QColor pageColour(const QWidget *from) {
    for (const QWidget *widget = from; widget != nullptr; widget = widget->parentWidget()) {
        const bool paints = widget->autoFillBackground() || widget->isWindow() ||
                            widget->testAttribute(Qt::WA_StyledBackground);
        const QBrush brush = widget->palette().brush(widget->backgroundRole());
        if (paints && brush.style() == Qt::SolidPattern && brush.color().alpha() == 255 &&
            qobject_cast<const QAbstractScrollArea *>(widget) == nullptr)
            return brush.color();
    }
    return QColor(Qt::white);
}

} // namespace

void FoldFade::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    // The page's own background, from clear to solid at the edge.
    QColor solid = pageColour(m_area != nullptr ? m_area->parentWidget() : parentWidget());
    QColor clear = solid;
    clear.setAlpha(0);
    QLinearGradient gradient(0, 0, 0, height());
    gradient.setColorAt(0, clear);
    gradient.setColorAt(1, solid);
    painter.fillRect(rect(), gradient);
}

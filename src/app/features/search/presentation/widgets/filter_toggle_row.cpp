/*
 * Draws a pill-shaped on/off switch and a bordered row that holds a label and that switch. The row
 * forwards the switch's toggled signal to onChanged, so a tap on the switch and a click anywhere
 * in the row both report the new state. setOn sets the state from code with that signal blocked,
 * so it never calls back.
 */
#include "features/search/presentation/widgets/filter_toggle_row.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

#include "core/design_system/app_theme.h"
#include "core/widgets/app_text.h"

ToggleSwitch::ToggleSwitch(QWidget *parent) : QAbstractButton(parent)
{
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
}

void ToggleSwitch::paintEvent(QPaintEvent *)
{
    const AppColor &colors = AppTheme::colors();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF track = QRectF(rect()).adjusted(1, 1, -1, -1);
    painter.setPen(hasFocus() ? QPen(colors.gray800(), 1) : Qt::NoPen);
    painter.setBrush(isChecked() ? colors.primary() : colors.gray400());
    painter.drawRoundedRect(track, track.height() / 2, track.height() / 2);
    // The thumb sits at the end when on, mirrored in right-to-left layouts.
    const qreal d = track.height() - 4;
    // The != works as an exclusive or: checked in left-to-right, or unchecked in right-to-left,
    // puts the thumb at the right edge.
    const bool atRight = isChecked() != (layoutDirection() == Qt::RightToLeft);
    const qreal x = atRight ? track.right() - 2 - d : track.left() + 2;
    painter.setPen(Qt::NoPen);
    painter.setBrush(colors.white());
    painter.drawEllipse(QRectF(x, track.top() + 2, d, d));
}

FilterToggleRow::FilterToggleRow(std::function<void(bool)> onChanged, QWidget *parent)
    : QWidget(parent), m_label(appText(AppTextStyle::workSans14pxMedium(), this, {.wordWrap = false})),
      m_switch(new ToggleSwitch(this))
{
    setCursor(Qt::PointingHandCursor);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(16, 12, 16, 12);
    row->addWidget(m_label, 1);
    row->addWidget(m_switch, 0, Qt::AlignVCenter);
    // The switch is named by the row's label.
    m_label->setBuddy(m_switch);
    connect(m_switch, &QAbstractButton::toggled, this, [onChanged = std::move(onChanged)](bool on) {
        if (onChanged)
            onChanged(on);
    });
}

void FilterToggleRow::setLabel(const QString &text)
{
    m_label->setText(text);
}

void FilterToggleRow::setOn(bool on)
{
    // Blocking the signal keeps a state pushed from code from being reported back through
    // onChanged.
    const QSignalBlocker quiet(m_switch);
    m_switch->setChecked(on);
    m_switch->update();
}

void FilterToggleRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(AppTheme::colors().gray300(), 1));
    painter.setBrush(AppTheme::colors().white());
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
}

void FilterToggleRow::mousePressEvent(QMouseEvent *event)
{
    // Taken, so that the release comes here too.
    event->accept();
}

void FilterToggleRow::mouseReleaseEvent(QMouseEvent *event)
{
    // Only a left-button release inside the row flips the switch. Pressing and then dragging off
    // the row before letting go changes nothing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        m_switch->toggle();
    event->accept();
}

/*
 * Draws a compact checkable button: a halo on hover, focus or press, and an 18-pixel box, either
 * outlined or filled with a tick. QAbstractButton holds the checked state. Painting reads it
 * through boxFillColor and boxBorderColor, and the same two methods let tests see what is drawn.
 * User clicks are passed on to onChanged with the new state.
 */
#include "core/widgets/app_checkbox_button.h"

#include <QPainter>
#include <QPainterPath>

#include "core/design_system/app_theme.h"

namespace {
// The tap target shrunk to the box, at compact density.
constexpr int targetSize = 32;
constexpr int boxSize = 18;
constexpr qreal boxRadius = 4;
constexpr qreal kBoxBorderWidth = 2;
} // namespace

AppCheckboxButton::AppCheckboxButton(bool value, std::function<void(bool)> onChanged, QWidget *parent)
    : QAbstractButton(parent), m_onChanged(std::move(onChanged)) {
    setCheckable(true);
    setChecked(value);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // clicked() comes from the user only (mouse or Space), never from setChecked().
    connect(this, &QAbstractButton::clicked, this, [this](bool checked) {
        // By the time clicked is emitted, QAbstractButton has already toggled the state, so
        // `checked` is the new value.
        update();
        if (m_onChanged) m_onChanged(checked);
    });
}

QSize AppCheckboxButton::sizeHint() const {
    return {targetSize, targetSize};
}

bool AppCheckboxButton::hitButton(const QPoint &pos) const {
    // The whole 32-pixel square is the hit area, so a tap beside the 18-pixel box still toggles.
    return rect().contains(pos);
}

QColor AppCheckboxButton::boxFillColor() const {
    // The fill and the border exclude each other: checked gives a fill and no border, unchecked a
    // border and no fill. paintEvent picks its branch by whether the fill is valid.
    if (!isChecked()) return {};
    return isEnabled() ? AppTheme::primary() : AppTheme::colors().gray600();
}

QColor AppCheckboxButton::boxBorderColor() const {
    if (isChecked()) return {};
    return isEnabled() ? AppTheme::colors().gray700() : AppTheme::colors().gray600();
}

void AppCheckboxButton::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre = QRectF(rect()).center();
    // The halo shows only while enabled: alpha 0x1F with focus or while pressed, 0x0F for hover
    // alone.
    if (isEnabled() && (hasFocus() || underMouse() || isDown())) {
        QColor halo = AppTheme::primary();
        halo.setAlpha(hasFocus() || isDown() ? 0x1F : 0x0F);
        painter.setPen(Qt::NoPen);
        painter.setBrush(halo);
        painter.drawEllipse(centre, targetSize / 2.0, targetSize / 2.0);
    }
    const QRectF box(centre.x() - boxSize / 2.0, centre.y() - boxSize / 2.0, boxSize, boxSize);
    QPainterPath shape;
    if (const QColor fill = boxFillColor(); fill.isValid()) {
        shape.addRoundedRect(box, boxRadius, boxRadius);
        painter.fillPath(shape, fill);
        // A tick has no reading direction: it is the same in both languages.
        QPainterPath tick;
        // Maps fractions of the box to points. In the 32 target the box starts at (7, 7), so
        // (0.22, 0.52) becomes (10.96, 16.36).
        auto at = [&](qreal x, qreal y) { return QPointF(box.left() + x * boxSize, box.top() + y * boxSize); };
        tick.moveTo(at(0.22, 0.52));
        tick.lineTo(at(0.42, 0.72));
        tick.lineTo(at(0.78, 0.32));
        painter.setPen(QPen(AppTheme::colors().white(), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(tick);
    } else {
        // The stroke is inset by half its width, 1, so it stays within the 18-pixel box. Reducing
        // the radius from 4 to 3 keeps the outer edge at radius 4.
        const QRectF inner = box.adjusted(kBoxBorderWidth / 2, kBoxBorderWidth / 2, -kBoxBorderWidth / 2, -kBoxBorderWidth / 2);
        shape.addRoundedRect(inner, boxRadius - kBoxBorderWidth / 2, boxRadius - kBoxBorderWidth / 2);
        painter.setPen(QPen(boxBorderColor(), kBoxBorderWidth));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(shape);
    }
}

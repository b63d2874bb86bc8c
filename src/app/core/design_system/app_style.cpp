#include "core/design_system/app_style.h"

#include <cmath>

#include <QFontMetricsF>
#include <QPainter>
#include <QStyleOption>
#include <QTextLayout>

namespace {

bool drawsRightToLeft(const QPainter *painter, int flags) {
    if (flags & Qt::TextForceRightToLeft) return true;
    if (flags & Qt::TextForceLeftToRight) return false;
    return painter->layoutDirection() == Qt::RightToLeft;
}

// Qt 6.4.2's QPainter::drawText, which the style's item text goes through,
// aligns a wrapped right-to-left line to the right together with the space
// it broke at: the line is pushed one space towards the start, so the end of a full Arabic line is cut at the label's left edge.
// Left-to-right lines are not affected (the space trails off the right
// side). Laid out here as Qt lays it out (so the label's height for its
// width still holds), each line is drawn without its trailing spaces and so
// ends where it should. Only wrapped, right-aligned, right-to-left plain
// text takes this path; everything else is Qt's own drawing.
void drawWrappedRightToLeft(QPainter *painter, const QRect &rect, int flags, const QString &text) {
    const QFont font = painter->font();
    QString laid = text;
    laid.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextOption option;
    option.setTextDirection(Qt::RightToLeft);
    option.setWrapMode((flags & Qt::TextWrapAnywhere) ? QTextOption::WrapAnywhere : QTextOption::WordWrap);
    QTextLayout layout(laid, font, painter->device());
    layout.setTextOption(option);
    const qreal leading = QFontMetricsF(font, painter->device()).leading();
    qreal height = -leading;
    qreal widest = 0;
    struct Line {
        QString text;
        qreal top;
        qreal height;
    };
    QList<Line> lines;
    layout.beginLayout();
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) break;
        line.setLineWidth(qMax<qreal>(0, rect.width()));
        height += leading;
        height = std::ceil(height);
        line.setPosition(QPointF(0, height));
        QString part = laid.mid(line.textStart(), line.textLength());
        while (!part.isEmpty() && part.back().isSpace()) part.chop(1);
        lines.append({part, height, line.height()});
        height += line.height();
        widest = qMax(widest, line.naturalTextWidth());
        if (!(flags & Qt::TextDontClip) && height >= rect.height()) break;
    }
    layout.endLayout();

    qreal top = rect.top();
    if (flags & Qt::AlignBottom)
        top += rect.height() - height;
    else if (flags & Qt::AlignVCenter)
        top += (rect.height() - height) / 2;
    const bool clip = !(flags & Qt::TextDontClip) && (widest > rect.width() || height > rect.height());
    if (clip) painter->setClipRect(rect, Qt::IntersectClip);
    const int lineFlags = Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignTop | Qt::TextForceRightToLeft |
                          Qt::TextDontClip;
    for (const Line &line : lines)
        painter->drawText(QRectF(rect.left(), top + line.top, rect.width(), line.height), lineFlags, line.text);
}

} // namespace

AppStyle::AppStyle() : QProxyStyle() {}

void AppStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                             const QWidget *widget) const {
    if (element != PE_FrameFocusRect || !(option->state & State_KeyboardFocusChange)) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    // Inside the rect it is given (the keyboard's mark sets it just outside
    // the control); its corners follow the app's rounded controls (a round
    // icon button gets a circle).
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setBrush(Qt::NoBrush);
    const QRectF outer = QRectF(option->rect).adjusted(kFocusRingWidth / 2, kFocusRingWidth / 2, -kFocusRingWidth / 2,
                                                       -kFocusRingWidth / 2);
    const qreal radius = qMin<qreal>(8.0, qMin(outer.width(), outer.height()) / 2.0);
    painter->setPen(QPen(focusRingOuter(), kFocusRingWidth));
    painter->drawRoundedRect(outer, radius, radius);
    const QRectF inner = outer.adjusted(kFocusRingWidth, kFocusRingWidth, -kFocusRingWidth, -kFocusRingWidth);
    const qreal innerRadius = qMax<qreal>(0.0, radius - kFocusRingWidth);
    painter->setPen(QPen(focusRingInner(), kFocusRingWidth));
    painter->drawRoundedRect(inner, innerRadius, innerRadius);
    painter->restore();
}

void AppStyle::drawItemText(QPainter *painter, const QRect &rect, int flags, const QPalette &palette, bool enabled,
                            const QString &text, QPalette::ColorRole textRole) const {
    const bool wrapped = (flags & (Qt::TextWordWrap | Qt::TextWrapAnywhere)) && !(flags & Qt::TextSingleLine);
    const bool rightToLeft = drawsRightToLeft(painter, flags);
    const Qt::Alignment side =
        QStyle::visualAlignment(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight, Qt::Alignment(flags));
    // Mnemonics and the disabled styles that draw text twice keep Qt's path.
    const bool plain = !(flags & (Qt::TextShowMnemonic | Qt::TextHideMnemonic)) &&
                       (enabled || (!styleHint(SH_DitherDisabledText) && !styleHint(SH_EtchDisabledText)));
    if (!wrapped || !rightToLeft || !(side & Qt::AlignRight) || !plain || text.isEmpty()) {
        QProxyStyle::drawItemText(painter, rect, flags, palette, enabled, text, textRole);
        return;
    }
    painter->save();
    if (textRole != QPalette::NoRole) painter->setPen(QPen(palette.brush(textRole), painter->pen().widthF()));
    drawWrappedRightToLeft(painter, rect, flags, text);
    painter->restore();
}

#include "core/design_system/app_style.h"

AppStyle::AppStyle() : QProxyStyle() {}

QString AppStyle::shownText(QString text) {
    return text.replace(QLatin1Char('\t'), QLatin1Char(' '));
}

void AppStyle::drawItemText(QPainter *painter, const QRect &rect, int flags, const QPalette &palette, bool enabled,
                            const QString &text, QPalette::ColorRole textRole) const {
    QProxyStyle::drawItemText(painter, rect, flags, palette, enabled, shownText(text), textRole);
}

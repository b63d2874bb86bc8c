#pragma once

#include <QProxyStyle>

// The platform's style with the app's drawing rule on top: wrapped
// right-to-left lines end at the text's edge (Qt 6.4 pushes each one a
// space past it; see app_style.cpp).
class AppStyle final : public QProxyStyle {
    Q_OBJECT

public:
    AppStyle();

    void drawItemText(QPainter *painter, const QRect &rect, int flags, const QPalette &palette, bool enabled,
                      const QString &text, QPalette::ColorRole textRole = QPalette::NoRole) const override;
};

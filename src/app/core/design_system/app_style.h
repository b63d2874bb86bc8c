#pragma once

#include <QProxyStyle>

// The platform's style with the app's drawing rules on top. A tab inside a
// label's text (the prices, "EGP\t450") is drawn as one word space: the
// formatted text keeps its tab, only its picture changes. Wrapped
// right-to-left lines end at the text's edge (Qt would push each one a space
// past it).
class AppStyle final : public QProxyStyle {
    Q_OBJECT

public:
    AppStyle();

    // `text` as it is shown: every tab one space.
    static QString shownText(QString text);

    void drawItemText(QPainter *painter, const QRect &rect, int flags, const QPalette &palette, bool enabled,
                      const QString &text, QPalette::ColorRole textRole = QPalette::NoRole) const override;
};

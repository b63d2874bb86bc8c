#pragma once

#include <QProxyStyle>

// The platform's style with the app's drawing rules on top. A tab inside a
// label's text (the prices, "EGP\t450") is drawn as one word space: the
// formatted text keeps its tab, only its picture changes. Wrapped
// right-to-left lines end at the text's edge (Qt would push each one a space
// past it). The keyboard's focus mark is a ring of two tones, dark outside
// and white inside, so one of them stands out on any fill and any page.
class AppStyle final : public QProxyStyle {
    Q_OBJECT

public:
    AppStyle();

    // `text` as it is shown: every tab one space.
    static QString shownText(QString text);

    // The ring's tones and their widths.
    static QColor focusRingOuter() { return QColor(0, 0, 0); }
    static QColor focusRingInner() { return QColor(255, 255, 255); }
    static constexpr qreal kFocusRingWidth = 2.0;

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget = nullptr) const override;
    void drawItemText(QPainter *painter, const QRect &rect, int flags, const QPalette &palette, bool enabled,
                      const QString &text, QPalette::ColorRole textRole = QPalette::NoRole) const override;
};

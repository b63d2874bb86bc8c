#pragma once

#include <QProxyStyle>

// The platform's style with the app's drawing rules on top: wrapped
// right-to-left lines end at the text's edge (Qt 6.4 pushes each one a space
// past it; see app_style.cpp). The keyboard's focus mark is a ring of two
// tones, dark outside and white inside, so one of them stands out on any fill
// and any page.
class AppStyle final : public QProxyStyle {
    Q_OBJECT

public:
    AppStyle();

    // The ring's tones and their widths.
    static QColor focusRingOuter() { return QColor(0, 0, 0); }
    static QColor focusRingInner() { return QColor(255, 255, 255); }
    static constexpr qreal kFocusRingWidth = 2.0;

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget = nullptr) const override;
    void drawItemText(QPainter *painter, const QRect &rect, int flags, const QPalette &palette, bool enabled,
                      const QString &text, QPalette::ColorRole textRole = QPalette::NoRole) const override;
};

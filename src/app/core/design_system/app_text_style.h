#pragma once

#include <QColor>
#include <QFont>
#include <QString>

// One named text style: the family, size in logical pixels, weight (100-900)
// and colour. The shared styles are never changed; callers take copies.
struct TextStyle {
    QString family;
    qreal size = 14;
    int weight = 400;
    QColor color;

    TextStyle withColor(const QColor &newColor) const {
        TextStyle copy = *this;
        copy.color = newColor;
        return copy;
    }
    // The font to draw with: WorkSans, with Noto Sans Arabic for the scripts
    // WorkSans has no glyphs for, so Arabic never lands on a random system font.
    QFont font() const;

    bool operator==(const TextStyle &) const = default;
};

class AppTextStyle {
public:
    AppTextStyle() = delete;

    static const TextStyle &workSans12pxRegular();
    static const TextStyle &workSans14pxRegular();
    static const TextStyle &workSans14pxMedium();
    static const TextStyle &workSans14pxBold();
    static const TextStyle &workSans16pxRegular();
    static const TextStyle &workSans16pxSemibold();
    static const TextStyle &workSans20pxSemibold();
    static const TextStyle &workSans28pxRegular();
    static const TextStyle &workSans28pxSemibold();
    static const TextStyle &workSans48pxSemiBold();

private:
    static TextStyle _createTextStyle(int weight, qreal size);
};

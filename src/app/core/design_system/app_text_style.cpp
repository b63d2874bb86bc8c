/*
 * Turns text styles into fonts and defines the shared named styles. Each style is built once on
 * its first call and then returned by reference.
 */
#include "core/design_system/app_text_style.h"

#include "core/design_system/app_fonts.h"

QFont TextStyle::font() const {
    QFont f;
    f.setFamilies(AppFonts::familiesFor(family));
    // Pixel size takes an int, so a fractional size is rounded: 14.5 becomes 15.
    f.setPixelSize(qRound(size));
    f.setWeight(static_cast<QFont::Weight>(weight));
    return f;
}

TextStyle AppTextStyle::_createTextStyle(int weight, qreal size) {
    return TextStyle{QStringLiteral("WorkSans"), size, weight, QColor::fromRgba(0xFF000000)};
}

// Each use defines one accessor whose function-local static is initialised once, thread-safely, on
// its first call.
#define NORV_TEXT_STYLE(name, weight, size)                                 \
    const TextStyle &AppTextStyle::name() {                                 \
        static const TextStyle style = _createTextStyle(weight, size);      \
        return style;                                                       \
    }

NORV_TEXT_STYLE(workSans12pxRegular, 400, 12)
NORV_TEXT_STYLE(workSans14pxRegular, 400, 14)
NORV_TEXT_STYLE(workSans14pxMedium, 500, 14)
NORV_TEXT_STYLE(workSans14pxBold, 700, 14)
NORV_TEXT_STYLE(workSans16pxRegular, 400, 16)
NORV_TEXT_STYLE(workSans16pxSemibold, 600, 16)
NORV_TEXT_STYLE(workSans20pxSemibold, 600, 20)
NORV_TEXT_STYLE(workSans28pxRegular, 400, 28)
NORV_TEXT_STYLE(workSans28pxSemibold, 600, 28)
NORV_TEXT_STYLE(workSans48pxSemiBold, 600, 48)

#undef NORV_TEXT_STYLE

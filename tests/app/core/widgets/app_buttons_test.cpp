/*
 * Checks the filled, outlined and text buttons through a table of expected colours per state, then
 * the layout of a filled button with an icon. Each row compares the reported foreground and
 * background. Where a background is expected it also samples a painted pixel. It clicks the centre
 * to see that only enabled buttons run their callback. The rows built without a callback are the
 * disabled ones.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QTest>

#include "core/design_system/app_theme.h"
#include "core/widgets/app_buttons.h"
#include "core/widgets/app_icon.h"
#include "support/widgets_test_support.h"

namespace {

// Polishes first so the style is applied before the size hint is read, and grows to at least 120
// by 40; the pixel is taken at the horizontal centre but two rows from the top, off the label
// drawn in the middle.
QRgb centrePixel(QWidget &widget) {
    widget.ensurePolished();
    widget.resize(widget.sizeHint().expandedTo(QSize(120, 40)));
    const QImage image = widget.grab().toImage();
    return image.pixel(image.width() / 2, 2);
}

TEST_F(WidgetsTest, ButtonsShowTheirColoursInEachState) {
    int presses = 0;
    auto press = [&] { ++presses; };
    struct Row {
        const char *name;
        AppButtonBase *button;
        // Marks a row that must have no background, checked at the branch below since 0 is false.
        QRgb background;  // 0: none
        QRgb foreground;
        bool enabled;
    };
    // Outlined and text buttons expect no background when enabled, but the disabled outlined one
    // takes a grey fill.
    AppFilledButton filled("Go", press);
    AppFilledButton filledOff("Go");
    AppFilledButton tinted("Go", press);
    tinted.setBackgroundColor(QColor::fromRgba(0xFF00AA33));
    AppOutlinedButton outlined("Go", press);
    AppOutlinedButton outlinedOff("Go");
    AppTextButton text("Go", press);
    AppTextButton textOff("Go");
    AppTextButton styledOff("Go", {}, AppTextStyle::workSans14pxBold());
    const Row table[] = {
        {"filled", &filled, 0xFF754FFE, 0xFFFFFFFF, true},
        {"filled disabled", &filledOff, 0xFFBDBBBB, 0xFFFFFFFF, false},
        {"filled own background", &tinted, 0xFF00AA33, 0xFFFFFFFF, true},
        {"outlined", &outlined, 0, 0xFF754FFE, true},
        {"outlined disabled", &outlinedOff, 0xFFBDBBBB, 0xFFFFFFFF, false},
        {"text", &text, 0, 0xFF754FFE, true},
        {"text disabled", &textOff, 0, 0xFF9C9C9C, false},
        {"text disabled with a style", &styledOff, 0, 0xFF9C9C9C, false},
    };
    for (const Row &row : table) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.button->isEnabled(), row.enabled);
        EXPECT_EQ(row.button->currentForeground().rgba(), row.foreground);
        if (row.background) {
            EXPECT_EQ(row.button->currentBackground().rgba(), row.background);
            EXPECT_EQ(centrePixel(*row.button), row.background);
        } else {
            // A button with no background reports an invalid colour rather than a transparent one.
            EXPECT_FALSE(row.button->currentBackground().isValid());
        }
        // Sized again here because rows without a background never pass through centrePixel.
        row.button->resize(row.button->sizeHint().expandedTo(QSize(120, 40)));
        // presses runs across rows, so each row compares against its own starting count.
        const int before = presses;
        QTest::mouseClick(row.button, Qt::LeftButton, {}, row.button->rect().center());
        EXPECT_EQ(presses, before + (row.enabled ? 1 : 0));
    }
    // Defaults: corner radius 10, no padding for text buttons, 24 by 18 padding and expanding
    // width for outlined ones.
    EXPECT_EQ(filled.cornerRadius(), 10);
    EXPECT_EQ(text.padding(), QMargins());
    EXPECT_EQ(outlined.padding(), QMargins(24, 18, 24, 18));
    EXPECT_EQ(outlined.sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
}

TEST_F(WidgetsTest, FilledButtonWithIconPutsTheIconAfterTheLabelMirroredInArabic) {
    for (Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        // A fresh icon and button for each direction.
        auto *icon = AppIcon::asset("assets/icons/star_filled.svg", 24, Qt::white);
        std::unique_ptr<AppFilledButton> button(AppFilledButton::withIcon("Next", icon, [] {}));
        button->setLayoutDirection(direction);
        EXPECT_EQ(button->type(), AppFilledButtonType::icon);
        button->resize(200, 56);
        // Renders once before the icon's geometry is read.
        button->grab();
        // The icon sits right of centre, after the label, in English, and left of centre in
        // Arabic.
        const bool iconOnRight = icon->geometry().center().x() > button->width() / 2;
        EXPECT_EQ(iconOnRight, direction == Qt::LeftToRight);
    }
    // The enum's string form carries its type name with a leading underscore.
    EXPECT_EQ(toString(AppFilledButtonType::icon), "_AppFilledButtonType.icon");
}

}  // namespace

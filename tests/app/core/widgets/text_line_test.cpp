/*
 * Checks that Arabic text gets room for its deepest glyphs. A fixture switches localization and
 * layout direction to Arabic right to left for each test, and restores English left to right
 * afterwards. One test builds every text-drawing widget from a table of factories. It sizes each
 * widget to its hint or a fixed width, then asks text_ink whether the painted word's ink is whole.
 * The other test checks what measureTextLine reports. Latin text gets the font's own metrics,
 * while Arabic and mixed lines get the deeper Arabic font's.
 */
#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QLabel>

#include "core/design_system/app_text_style.h"
#include "core/widgets/app_buttons.h"
#include "core/widgets/app_text.h"
#include "core/widgets/app_text_form_field.h"
#include "core/widgets/elided_text.h"
#include "core/widgets/pin_form_field.h"
#include "core/widgets/text_line.h"
#include "generated/l10n/app_localizations.h"
#include "support/text_ink.h"
#include "support/widgets_test_support.h"

namespace {

// Words whose final yeh and alef maksura reach far below the line.
const QString belowTheLine = QStringLiteral("في التالي على جاري");

// An Arabic window: the painters start right to left, as in the app.
class ArabicTextTest : public WidgetsTest {
protected:
    void SetUp() override {
        WidgetsTest::SetUp();
        AppLocalizations::load(QStringLiteral("ar"));
        QGuiApplication::setLayoutDirection(Qt::RightToLeft);
    }
    // Undoes both global settings in the reverse order of SetUp, so later tests sharing the
    // application start in English left to right.
    void TearDown() override {
        QGuiApplication::setLayoutDirection(Qt::LeftToRight);
        AppLocalizations::load(QStringLiteral("en"));
    }
};

// One table row: a name for the failure trace, a factory so each widget is built fresh inside its
// own check, and an optional fixed width.
struct TextWidgetCase {
    const char *name;
    std::function<std::unique_ptr<QWidget>()> make;
    int width = 0;  // 0: the widget's own width
};

// Sizes the widget the way a layout would. Width comes from the row, else from the hint with a 40
// px minimum. Height comes from heightForWidth when the widget has one, else from the hint.
void expectWholeInk(const TextWidgetCase &row) {
    SCOPED_TRACE(row.name);
    const std::unique_ptr<QWidget> widget = row.make();
    widget->setLayoutDirection(Qt::RightToLeft);
    // Polishing first lets the style settle the widget's font and margins before the size hint is
    // read.
    widget->ensurePolished();
    const QSize hint = widget->sizeHint();
    // Example: a hint 28 px wide with no row width gives 40; a row width of 320 overrides any
    // hint.
    const int width = row.width > 0 ? row.width : std::max(hint.width(), 40);
    const int height = widget->hasHeightForWidth() ? widget->heightForWidth(width) : hint.height();
    // Clamped to 1 so a zero or negative height hint never reaches resize.
    widget->resize(width, std::max(height, 1));
    // It painted the words (not some other text) and none of their ink is cut.
    text_ink::expectInkWhole(*widget, QStringLiteral("التالي"));
}

TEST_F(ArabicTextTest, EveryTextWidgetPaintsItsArabicWordsWhole) {
    // Rows cover each button kind and weight, a disabled button, elided, wrapped, centred and
    // struck lines, a plain label, and each place a form field draws text.
    const TextWidgetCase table[] = {
        {"filled button", [] { return std::make_unique<AppFilledButton>(belowTheLine, [] {}); }},
        {"outlined button", [] { return std::make_unique<AppOutlinedButton>(belowTheLine, [] {}); }},
        {"text button", [] { return std::make_unique<AppTextButton>(belowTheLine, [] {}); }},
        {"bold text button",
         [] { return std::make_unique<AppTextButton>(belowTheLine, [] {}, AppTextStyle::workSans14pxBold()); }},
        {"large semibold text button",
         [] { return std::make_unique<AppTextButton>(belowTheLine, [] {}, AppTextStyle::workSans28pxSemibold()); }},
        {"disabled filled button", [] { return std::make_unique<AppFilledButton>(belowTheLine); }},
        {"one elided line",
         [] {
             auto text = std::make_unique<ElidedText>(AppTextStyle::workSans16pxSemibold(), 1);
             text->setText(belowTheLine);
             return text;
         }},
        {"two lines kept, wrapped",
         [] {
             // Three copies of the phrase at the row's 150 px width run past one line, so ink on a
             // second line is checked too.
             auto text = std::make_unique<ElidedText>(AppTextStyle::workSans14pxMedium(), 2, nullptr, QColor(), true);
             text->setText(belowTheLine + u' ' + belowTheLine + u' ' + belowTheLine);
             return text;
         },
         150},
        {"centred elided line",
         [] {
             auto text = std::make_unique<ElidedText>(AppTextStyle::workSans20pxSemibold(), 1);
             text->setCentred(true);
             text->setText(belowTheLine);
             return text;
         }},
        {"struck elided line",
         [] {
             auto text = std::make_unique<ElidedText>(AppTextStyle::workSans12pxRegular(), 1);
             text->setStrikeOut(true);
             text->setText(belowTheLine);
             return text;
         }},
        {"label",
         [] {
             auto holder = std::make_unique<QWidget>();
             // The holder's fixed size pins it to the label's size. A holder has no layout to give
             // a size hint, and resize is bounded by the minimum and maximum sizes.
             auto *label = appText(AppTextStyle::workSans14pxRegular(), holder.get(), {.wordWrap = false});
             label->setText(belowTheLine);
             label->adjustSize();
             holder->setFixedSize(label->size());
             return holder;
         }},
        {"field's label in the field",
         [] { return std::make_unique<AppTextFormField>(AppTextFormFieldOptions{.labelText = belowTheLine}); },
         320},
        {"field's label on the outline",
         [] {
             // Per the row names, an initial value moves the label from inside the field onto its
             // outline.
             return std::make_unique<AppTextFormField>(
                 AppTextFormFieldOptions{.labelText = belowTheLine, .initialValue = QStringLiteral("x")});
         },
         320},
        {"field's typed text",
         [] {
             return std::make_unique<AppTextFormField>(
                 AppTextFormFieldOptions{.labelText = QStringLiteral("x"), .initialValue = belowTheLine});
         },
         320},
        {"field's hint",
         [] { return std::make_unique<AppTextFormField>(AppTextFormFieldOptions{.hintText = belowTheLine}); }, 320},
        {"code field's error",
         [] {
             auto field = std::make_unique<PinFormField>();
             // A validator that always returns the phrase makes validate() show it as the error
             // text to be painted.
             field->setValidator([](const QString &) { return std::optional<QString>(belowTheLine); });
             field->validate();
             return field;
         }},
    };
    for (const TextWidgetCase &row : table) expectWholeInk(row);
}

// The line box: a Latin line keeps the font's own metrics, an Arabic one
// takes its letters' font's, in every weight and size.
TEST_F(ArabicTextTest, TheLineBoxHoldsEveryFontOfTheText) {
    // Sizes from 12 to 48 px and weights from regular to bold; each is measured with Latin, Arabic
    // and mixed text.
    const TextStyle *styles[] = {&AppTextStyle::workSans12pxRegular(), &AppTextStyle::workSans14pxMedium(),
                                 &AppTextStyle::workSans14pxBold(), &AppTextStyle::workSans20pxSemibold(),
                                 &AppTextStyle::workSans48pxSemiBold()};
    for (const TextStyle *style : styles) {
        const QFont font = style->font();
        SCOPED_TRACE(font.pixelSize());
        const QFontMetricsF metrics(font);
        // Latin ascent and descent must match QFontMetricsF within 0.01, while the advance gets 1
        // px of slack.
        const TextLineBox latin = measureTextLine(font, QStringLiteral("Next lesson"));
        EXPECT_NEAR(latin.ascent, metrics.ascent(), 0.01);
        EXPECT_NEAR(latin.descent, metrics.descent(), 0.01);
        EXPECT_NEAR(latin.advance, metrics.horizontalAdvance(QStringLiteral("Next lesson")), 1.0);
        const TextLineBox arabic = measureTextLine(font, belowTheLine);
        // The Arabic font's descent is far deeper than Work Sans'.
        EXPECT_GT(arabic.descent, 2 * metrics.descent());
        // pixelHeight must lie in [height, height + 1): a box 23.4 px tall may report 24, but not
        // 23 or 25.
        EXPECT_GE(arabic.pixelHeight(), arabic.height());
        EXPECT_LT(arabic.pixelHeight(), arabic.height() + 1);
        // A line of both scripts takes the deeper of the two.
        const TextLineBox mixed = measureTextLine(font, QStringLiteral("Next ") + belowTheLine);
        EXPECT_NEAR(mixed.descent, arabic.descent, 0.01);
        EXPECT_NEAR(mixed.ascent, arabic.ascent, 0.01);
    }
}

}  // namespace

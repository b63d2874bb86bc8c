/*
 * Tests the phone input itself. It covers choosing or dismissing a country in the picker sheet,
 * where the dial code and number sit in Arabic, how the input's texts follow the localization
 * delegate of the window it is shown in, and validation that runs only when asked. Most tests
 * build the shared fixture window, act through QTest clicks and keys or direct setters, and then
 * read the input, the navigator's page count and the list of reported country changes.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>

#include "features/auth/models/country.h"
#include "features/auth/presentation/widgets/phone_input/country_picker_bottom_sheet.h"
#include "features/auth/presentation/widgets/phone_input/phone_input.h"
#include "phone_input_test_support.h"
#include "support/text_recorder.h"

using namespace Qt::StringLiterals;

namespace {

TEST_F(PhoneInputTest, ChoosingACountryReportsItClosesTheSheetAndHighlightsByCode) {
    open(u"en"_s, countryWithCode(u"US"_s));
    CountryPickerBottomSheet *sheet = openPicker();
    ASSERT_NE(sheet, nullptr);
    // clickRow scrolls Canada's row into view and clicks its centre, which chooses it and closes
    // the sheet.
    clickRow(sheet, u"CA"_s);
    EXPECT_EQ(changes, QStringList{u"CA"_s});
    EXPECT_EQ(input->selectedCountry().code, u"CA"_s);
    // A single page left means the sheet's page was removed after the choice.
    EXPECT_EQ(navigator->pageCount(), 1);

    // Reopened, the sheet starts at Canada, not at the United States with the same "+1".
    sheet = openPicker();
    ASSERT_NE(sheet, nullptr);
    // Canada is row 86 of the full list. The United States shares "+1", so matching by dial code
    // would land on the wrong row. The expected offset is 86 row heights, clamped to the bar's
    // maximum when the list's end stops the scroll first.
    const int canada = 86;
    EXPECT_EQ(sheet->listView()->verticalScrollBar()->value(),
              std::min(canada * CountryPickerBottomSheet::kRowHeight, sheet->listView()->verticalScrollBar()->maximum()));
}

TEST_F(PhoneInputTest, DismissingTheSheetChangesNothing) {
    open(u"en"_s, countryWithCode(u"EG"_s));
    // The window is shown and made active before the sheet opens, so the Escape key click below
    // goes to a live, focused window.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.activateWindow();
    CountryPickerBottomSheet *sheet = openPicker();
    ASSERT_NE(sheet, nullptr);
    sheet->searchField()->setText(u"canada"_s);
    // Escape closes the sheet even with a search typed, and reports no choice.
    QTest::keyClick(sheet->searchField(), Qt::Key_Escape);
    navigator->finishTransitions();
    EXPECT_EQ(navigator->pageCount(), 1);

    sheet = openPicker();
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(sheet->searchField()->text().isEmpty());  // each opening starts afresh
    // A click near the page's top-left corner, outside the sheet, dismisses it as well.
    QTest::mouseClick(navigator->currentPage(), Qt::LeftButton, {}, QPoint(10, 10));
    navigator->finishTransitions();
    EXPECT_EQ(navigator->pageCount(), 1);
    // Neither dismissal reported a change or altered the chosen country.
    EXPECT_TRUE(changes.isEmpty());
    EXPECT_EQ(input->selectedCountry().code, u"EG"_s);
}

TEST_F(PhoneInputTest, TheDialCodeStaysLeftInArabicWhileTheNumberFollowsTheLanguage) {
    open(u"ar"_s, countryWithCode(u"EG"_s));
    const QWidget *button = input->dialCodeButton();
    // Both positions are mapped into the input's own coordinates, so their x values compare
    // directly.
    const QPoint buttonAt = button->mapTo(input, QPoint(0, 0));
    const QPoint numberAt = input->numberField()->mapTo(input, QPoint(0, 0));
    // The button stays on the left even in a right-to-left window, while the number field itself
    // runs right to left and aligns right.
    EXPECT_LT(buttonAt.x(), numberAt.x());
    EXPECT_EQ(input->numberField()->layoutDirection(), Qt::RightToLeft);
    EXPECT_TRUE(input->numberField()->alignment() & Qt::AlignRight);
    EXPECT_EQ(input->numberField()->placeholderText(), u"رقم الهاتف"_s);
}

// In Arabic the button shows "+20" (one left-to-right run, the plus first)
// and is named by the country in Arabic with its code.
TEST_F(PhoneInputTest, TheArabicDialCodeReadsPlusFirstAndNamesItsCountry) {
    open(u"ar"_s, countryWithCode(u"EG"_s));
    QWidget *button = input->dialCodeButton();
    TextRecorder recorder(button->size());
    button->render(&recorder);
    const TextRecorder::Run *code = recorder.find(u"20"_s);
    ASSERT_NE(code, nullptr);
    EXPECT_EQ(code->text, u"+20"_s);
    EXPECT_FALSE(code->rightToLeft);
    // The accessible name is the Arabic country name, the Arabic comma U+060C, a space and then
    // "+20".
    EXPECT_EQ(button->accessibleName(), u"مصر\u060C +20"_s);
}

// Built in a page before the page is placed under the texts' scope (as a
// screen builds its form), in an Arabic run, the field takes its Arabic hint
// once shown there.
TEST_F(PhoneInputTest, AnInputBuiltBeforeItsWindowTakesTheWindowsTexts) {
    // This test builds its own widgets instead of calling open(). It changes the process-wide
    // default locale and restores it below, so later tests keep the previous default.
    AppTheme::apply(*qobject_cast<QApplication *>(QCoreApplication::instance()));
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::Arabic));
    {
        QWidget scope;
        PhoneInputLocalizationsDelegate::install(&scope);
        auto *page = new QWidget;
        auto *rows = new QVBoxLayout(page);
        auto *early = new PhoneInput({.initialCountry = countryWithCode(u"EG"_s)});
        rows->addWidget(early);
        // The input is not yet under the scope that holds the delegate, so it shows the fixed
        // English hint.
        EXPECT_EQ(early->numberField()->placeholderText(), u"Phone number"_s);
        auto *column = new QVBoxLayout(&scope);
        column->addWidget(page);
        scope.resize(400, 200);
        scope.show();
        // Once the page is placed under the scope and shown, the field switches to the Arabic
        // hint.
        EXPECT_EQ(early->numberField()->placeholderText(), u"رقم الهاتف"_s);
    }
    QLocale::setDefault(before);
}

TEST_F(PhoneInputTest, WithoutTheDelegateTheFixedEnglishTextsShow) {
    // Passing false skips installing the delegate, so the Arabic window still gets the fixed
    // English texts.
    open(u"ar"_s, countryWithCode(u"EG"_s), false);
    EXPECT_EQ(input->numberField()->placeholderText(), u"Phone number"_s);
    CountryPickerBottomSheet *sheet = openPicker();
    ASSERT_NE(sheet, nullptr);
    // The first label found in the sheet is expected to be its title.
    EXPECT_EQ(sheet->findChildren<QLabel *>().first()->text(), u"Select Country"_s);
}

TEST_F(PhoneInputTest, TheNumberIsValidatedOnlyWhenAsked) {
    open(u"en"_s, countryWithCode(u"EG"_s));
    // The typed letter is kept, because the field applies no filter.
    QTest::keyClicks(input->numberField(), u"12a"_s);  // no input filter
    EXPECT_EQ(input->number(), u"12a"_s);
    input->numberField()->clear();
    // Clearing the field does not run the validator, so no error appears until validate() is
    // called.
    EXPECT_TRUE(input->errorText().isEmpty());
    // The fixture's validator turns an empty number into "Required" and validate() returns false.
    EXPECT_FALSE(input->validate());
    EXPECT_EQ(input->errorLabel()->text(), u"Required"_s);
    input->numberField()->setText(u"1001234567"_s);
    // The fixture's validator accepts any non-empty text, and a pass hides the error label.
    EXPECT_TRUE(input->validate());
    EXPECT_TRUE(input->errorLabel()->isHidden());
}

}  // namespace

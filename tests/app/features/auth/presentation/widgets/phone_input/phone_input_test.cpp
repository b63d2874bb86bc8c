#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>

#include "features/auth/models/country.h"
#include "features/auth/presentation/widgets/phone_input/country_picker_bottom_sheet.h"
#include "features/auth/presentation/widgets/phone_input/phone_input.h"
#include "phone_input_test_support.h"

using namespace Qt::StringLiterals;

namespace {

TEST_F(PhoneInputTest, ChoosingACountryReportsItClosesTheSheetAndHighlightsByCode) {
    open(u"en"_s, countryWithCode(u"US"_s));
    CountryPickerBottomSheet *sheet = openPicker();
    ASSERT_NE(sheet, nullptr);
    clickRow(sheet, u"CA"_s);
    EXPECT_EQ(changes, QStringList{u"CA"_s});
    EXPECT_EQ(input->selectedCountry().code, u"CA"_s);
    EXPECT_EQ(navigator->pageCount(), 1);

    // Reopened, the sheet starts at Canada, not at the United States with the same "+1".
    sheet = openPicker();
    ASSERT_NE(sheet, nullptr);
    const int canada = 86;
    EXPECT_EQ(sheet->listView()->verticalScrollBar()->value(),
              std::min(canada * CountryPickerBottomSheet::kRowHeight, sheet->listView()->verticalScrollBar()->maximum()));
}

TEST_F(PhoneInputTest, DismissingTheSheetChangesNothing) {
    open(u"en"_s, countryWithCode(u"EG"_s));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.activateWindow();
    CountryPickerBottomSheet *sheet = openPicker();
    ASSERT_NE(sheet, nullptr);
    sheet->searchField()->setText(u"canada"_s);
    QTest::keyClick(sheet->searchField(), Qt::Key_Escape);
    navigator->finishTransitions();
    EXPECT_EQ(navigator->pageCount(), 1);

    sheet = openPicker();
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(sheet->searchField()->text().isEmpty());  // each opening starts afresh
    QTest::mouseClick(navigator->currentPage(), Qt::LeftButton, {}, QPoint(10, 10));
    navigator->finishTransitions();
    EXPECT_EQ(navigator->pageCount(), 1);
    EXPECT_TRUE(changes.isEmpty());
    EXPECT_EQ(input->selectedCountry().code, u"EG"_s);
}

TEST_F(PhoneInputTest, TheDialCodeStaysLeftInArabicWhileTheNumberFollowsTheLanguage) {
    open(u"ar"_s, countryWithCode(u"EG"_s));
    const QWidget *button = input->dialCodeButton();
    const QPoint buttonAt = button->mapTo(input, QPoint(0, 0));
    const QPoint numberAt = input->numberField()->mapTo(input, QPoint(0, 0));
    EXPECT_LT(buttonAt.x(), numberAt.x());
    EXPECT_EQ(input->numberField()->layoutDirection(), Qt::RightToLeft);
    EXPECT_TRUE(input->numberField()->alignment() & Qt::AlignRight);
    EXPECT_EQ(input->numberField()->placeholderText(), u"رقم الهاتف"_s);
}

TEST_F(PhoneInputTest, WithoutTheDelegateTheFixedEnglishTextsShow) {
    open(u"ar"_s, countryWithCode(u"EG"_s), false);
    EXPECT_EQ(input->numberField()->placeholderText(), u"Phone number"_s);
    CountryPickerBottomSheet *sheet = openPicker();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->findChildren<QLabel *>().first()->text(), u"Select Country"_s);
}

TEST_F(PhoneInputTest, TheNumberIsValidatedOnlyWhenAsked) {
    open(u"en"_s, countryWithCode(u"EG"_s));
    QTest::keyClicks(input->numberField(), u"12a"_s);  // no input filter
    EXPECT_EQ(input->number(), u"12a"_s);
    input->numberField()->clear();
    EXPECT_TRUE(input->errorText().isEmpty());
    EXPECT_FALSE(input->validate());
    EXPECT_EQ(input->errorLabel()->text(), u"Required"_s);
    input->numberField()->setText(u"1001234567"_s);
    EXPECT_TRUE(input->validate());
    EXPECT_TRUE(input->errorLabel()->isHidden());
}

}  // namespace

#include <gtest/gtest.h>

#include <QAbstractAnimation>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include "core/design_system/app_theme.h"
#include "core/routes/navigator.h"
#include "features/auth/models/country.h"
#include "features/auth/presentation/widgets/phone_input/country_picker_bottom_sheet.h"
#include "features/auth/presentation/widgets/phone_input/phone_input.h"
#include "features/auth/presentation/widgets/phone_input/phone_input_localizations.h"
#include "navigation_test_support.h"
#include "state/container.h"

using namespace Qt::StringLiterals;

namespace {

const Country &countryWithCode(const QString &code) {
    for (const Country &country : countries())
        if (country.code == code) return country;
    throw std::logic_error("no such country");
}

// A window with a navigator whose one page holds a phone input.
class PhoneInputTest : public ::testing::Test {
protected:
    void open(const QString &language, const Country &initial, bool withDelegate = true) {
        AppTheme::apply(*qobject_cast<QApplication *>(QCoreApplication::instance()));
        const bool arabic = language == u"ar"_s;
        window.setLocale(QLocale(arabic ? QLocale::Arabic : QLocale::English));
        window.setLayoutDirection(arabic ? Qt::RightToLeft : Qt::LeftToRight);
        if (withDelegate) PhoneInputLocalizationsDelegate::install(&window);
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        navigator = new Navigator(
            container,
            {{u"/form"_s, u"/form"_s,
              [this, initial](state::Container &, const RouteRequest &) -> QWidget * {
                  auto *page = new QWidget;
                  auto *column = new QVBoxLayout(page);
                  input = new PhoneInput({.initialCountry = initial,
                                          .onCountryChanged = [this](const Country &c) { changes << c.code; },
                                          .validator = [](const QString &v) -> std::optional<QString> {
                                              if (v.isEmpty()) return u"Required"_s;
                                              return std::nullopt;
                                          }});
                  column->addWidget(input);
                  column->addStretch(1);
                  return page;
              }}},
            u"/form"_s);
        layout->addWidget(navigator);
        window.resize(420, 800);
        window.show();
        navigator->finishTransitions();
    }

    CountryPickerBottomSheet *openPicker() {
        input->openCountryPicker();
        navigator->finishTransitions();
        auto *sheet = navigator->currentPage()->findChild<CountryPickerBottomSheet *>();
        if (sheet == nullptr) return nullptr;
        // The first frame, then the scroll to the chosen country to its end.
        QCoreApplication::processEvents();
        for (auto *animation : sheet->findChildren<QAbstractAnimation *>())
            animation->setCurrentTime(animation->totalDuration());
        return sheet;
    }

    void clickRow(CountryPickerBottomSheet *sheet, const QString &code) {
        QListView *list = sheet->listView();
        const int row = int(std::find(sheet->filteredCountries().cbegin(), sheet->filteredCountries().cend(),
                                      countryWithCode(code)) -
                            sheet->filteredCountries().cbegin());
        const QModelIndex index = list->model()->index(row, 0);
        list->scrollTo(index);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(index).center());
        navigator->finishTransitions();
    }

    state::Container container;
    QWidget window;
    Navigator *navigator = nullptr;
    PhoneInput *input = nullptr;
    QStringList changes;
};

TEST_F(PhoneInputTest, PickerOpensScrolledToTheChosenCountry) {
    open(u"en"_s, countryWithCode(u"NR"_s));
    CountryPickerBottomSheet *sheet = openPicker();
    ASSERT_NE(sheet, nullptr);
    QScrollBar *bar = sheet->listView()->verticalScrollBar();
    EXPECT_GT(bar->maximum(), 0);
    EXPECT_EQ(bar->value(), bar->maximum());  // Nauru is last: the list's end stops the scroll
    EXPECT_EQ(sheet->height(), int(navigator->height() * 0.7));
    EXPECT_EQ(sheet->filteredCountries().size(), 163);
}

TEST_F(PhoneInputTest, PickerWithTheFirstCountryDoesNotMove) {
    open(u"en"_s, countryWithCode(u"EG"_s));
    CountryPickerBottomSheet *sheet = openPicker();
    ASSERT_NE(sheet, nullptr);
    EXPECT_FALSE(sheet->isScrolling());
    EXPECT_EQ(sheet->listView()->verticalScrollBar()->value(), 0);
}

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

TEST_F(PhoneInputTest, SearchFiltersInTheLanguageAndShowsTheEmptyText) {
    open(u"ar"_s, countryWithCode(u"EG"_s));
    CountryPickerBottomSheet *sheet = openPicker();
    ASSERT_NE(sheet, nullptr);
    sheet->searchField()->setText(u"eg"_s);
    ASSERT_EQ(sheet->filteredCountries().size(), 1);
    EXPECT_EQ(sheet->filteredCountries().first().code, u"EG"_s);
    sheet->searchField()->setText(u"egypt"_s);
    EXPECT_TRUE(sheet->filteredCountries().isEmpty());
    EXPECT_TRUE(sheet->emptyLabel()->isVisible());
    EXPECT_FALSE(sheet->listView()->isVisible());
    EXPECT_EQ(sheet->emptyLabel()->text(), u"لم يتم العثور على دول"_s);
    sheet->searchField()->clear();
    EXPECT_EQ(sheet->filteredCountries().size(), 163);
    EXPECT_TRUE(sheet->listView()->isVisible());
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

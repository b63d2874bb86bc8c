#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QScrollBar>

#include "features/auth/presentation/widgets/phone_input/country_picker_bottom_sheet.h"
#include "phone_input_test_support.h"

using namespace Qt::StringLiterals;

namespace {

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

} // namespace

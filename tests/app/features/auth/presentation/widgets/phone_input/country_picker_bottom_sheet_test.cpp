/*
 * Tests the country picker sheet that a phone input opens. It checks where the list starts
 * scrolled, how search narrows and restores the list and switches to the empty-text label, and
 * where a row paints its flag, name and dialling code in each direction. Each test opens the
 * fixture's window in a language and opens the sheet through openPicker, which runs the sheet's
 * animations to their end. It then reads the sheet's list, search field and labels. The row tests
 * render only the first row into a TextRecorder and compare the edges of the painted runs.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QScrollBar>

#include "features/auth/presentation/widgets/phone_input/country_picker_bottom_sheet.h"
#include "phone_input_test_support.h"
#include "support/text_recorder.h"

using namespace Qt::StringLiterals;

namespace {

TEST_F(PhoneInputTest, PickerOpensScrolledToTheChosenCountry) {
    open(u"en"_s, countryWithCode(u"NR"_s));
    CountryPickerBottomSheet *sheet = openPicker();
    ASSERT_NE(sheet, nullptr);
    // The scroll bar's value is in pixels, so a maximum above zero shows the 163 rows overflow the
    // sheet and a real scroll took place.
    QScrollBar *bar = sheet->listView()->verticalScrollBar();
    EXPECT_GT(bar->maximum(), 0);
    EXPECT_EQ(bar->value(), bar->maximum());  // Nauru is last: the list's end stops the scroll
    // The sheet takes 70% of the navigator's height, truncated by int(). The navigator fills the
    // 800-high window with zero margins, so the sheet is 560 high.
    EXPECT_EQ(sheet->height(), int(navigator->height() * 0.7));
    // 163 is the whole unfiltered list, because opening the picker starts with an empty search.
    EXPECT_EQ(sheet->filteredCountries().size(), 163);
}

TEST_F(PhoneInputTest, PickerWithTheFirstCountryDoesNotMove) {
    open(u"en"_s, countryWithCode(u"EG"_s));
    CountryPickerBottomSheet *sheet = openPicker();
    ASSERT_NE(sheet, nullptr);
    // Egypt is already the first row, so no scroll animation is left running and the bar stays at
    // 0.
    EXPECT_FALSE(sheet->isScrolling());
    EXPECT_EQ(sheet->listView()->verticalScrollBar()->value(), 0);
}

TEST_F(PhoneInputTest, SearchFiltersInTheLanguageAndShowsTheEmptyText) {
    open(u"ar"_s, countryWithCode(u"EG"_s));
    CountryPickerBottomSheet *sheet = openPicker();
    ASSERT_NE(sheet, nullptr);
    // In an Arabic run, "eg" still narrows the list to Egypt alone.
    sheet->searchField()->setText(u"eg"_s);
    ASSERT_EQ(sheet->filteredCountries().size(), 1);
    EXPECT_EQ(sheet->filteredCountries().first().code, u"EG"_s);
    // The English name is not matched while the sheet runs in Arabic, so "egypt" leaves nothing
    // and the sheet swaps its list for the localized empty label.
    sheet->searchField()->setText(u"egypt"_s);
    EXPECT_TRUE(sheet->filteredCountries().isEmpty());
    EXPECT_TRUE(sheet->emptyLabel()->isVisible());
    EXPECT_FALSE(sheet->listView()->isVisible());
    EXPECT_EQ(sheet->emptyLabel()->text(), u"لم يتم العثور على دول"_s);
    // Clearing the search brings back all 163 rows and shows the list again.
    sheet->searchField()->clear();
    EXPECT_EQ(sheet->filteredCountries().size(), 163);
    EXPECT_TRUE(sheet->listView()->isVisible());
}

// Where the first row (Egypt) paints its flag, name and dialling code.
class CountryRowTest : public PhoneInputTest {
protected:
    // Holds the first row's rectangle in viewport pixels and the three text runs recorded inside
    // it.
    struct Painted {
        QRect row;
        TextRecorder::Run flag, name, code;
    };

    // Renders only the first row's region of the viewport, so the runs it finds belong to that
    // row. It returns nullopt when the sheet, the row or any of the three runs is missing, which
    // lets each test stop on one ASSERT.
    std::optional<Painted> paintEgypt(const QString &language) {
        open(language, countryWithCode(u"EG"_s));
        CountryPickerBottomSheet *sheet = openPicker();
        if (sheet == nullptr) return std::nullopt;
        QWidget *viewport = sheet->listView()->viewport();
        const Country &egypt = countryWithCode(u"EG"_s);
        const QRect row = sheet->listView()->visualRect(sheet->listView()->model()->index(0, 0));
        TextRecorder recorder(viewport->size());
        viewport->render(&recorder, QPoint(), QRegion(row));
        const TextRecorder::Run *flag = recorder.find(egypt.flag);
        const TextRecorder::Run *name = recorder.find(egypt.getLocalizedName(language));
        // The search uses the dial code without its first character. The Arabic test shows find()
        // returning the whole "+20" run for "20", so it matches part of a run's text.
        const TextRecorder::Run *code = recorder.find(egypt.dialCode.mid(1));
        if (!row.isValid() || flag == nullptr || name == nullptr || code == nullptr) return std::nullopt;
        return Painted{row, *flag, *name, *code};
    }

    // The row's inner padding on each side, in pixels.
    static constexpr int kPadding = 16;
    // The flag's box is 40 wide, the name starts 12 after it.
    static constexpr qreal kNameFromEdge = 40 + 12;
};

TEST_F(CountryRowTest, AnArabicRowReadsFlagNameCodeFromTheRight) {
    const auto painted = paintEgypt(u"ar"_s);
    ASSERT_TRUE(painted);
    // Right to left: the flag sits right of the name, and the name right of the code.
    EXPECT_GT(painted->flag.left, painted->name.right);
    EXPECT_GT(painted->name.left, painted->code.right);
    // The name beside its flag, the code at the far (left) end.
    EXPECT_LE(painted->row.right() + 1 - kPadding - painted->name.right, kNameFromEdge);
    // The code's left edge may sit at most 2 pixels inside the padded left edge.
    EXPECT_LE(painted->code.left - (painted->row.left() + kPadding), 2);
}

// The code reads "+20" in Arabic too (one left-to-right run, the plus first),
// and a row is read by its name as the row shows it.
TEST_F(CountryRowTest, AnArabicRowShowsThePlusFirstAndIsReadInArabic) {
    const auto painted = paintEgypt(u"ar"_s);
    ASSERT_TRUE(painted);
    EXPECT_EQ(painted->code.text, u"+20"_s);
    EXPECT_FALSE(painted->code.rightToLeft);
    CountryPickerBottomSheet *sheet = openPicker();
    ASSERT_NE(sheet, nullptr);
    const QModelIndex first = sheet->listView()->model()->index(0, 0);
    // Both the accessible text and the displayed text are the Arabic name alone, without the code.
    EXPECT_EQ(first.data(Qt::AccessibleTextRole).toString(), u"مصر"_s);
    EXPECT_EQ(first.data(Qt::DisplayRole).toString(), u"مصر"_s);
}

TEST_F(CountryRowTest, AnEnglishRowReadsFlagNameCodeFromTheLeft) {
    const auto painted = paintEgypt(u"en"_s);
    ASSERT_TRUE(painted);
    EXPECT_LT(painted->flag.right, painted->name.left);
    EXPECT_LT(painted->name.right, painted->code.left);
    // Mirror of the Arabic test: the name must start within 52 pixels of the padded left edge, and
    // the code must end within 2 pixels of the padded right edge.
    EXPECT_LE(painted->name.left - (painted->row.left() + kPadding), kNameFromEdge);
    EXPECT_LE(painted->row.right() + 1 - kPadding - painted->code.right, 2);
}

} // namespace

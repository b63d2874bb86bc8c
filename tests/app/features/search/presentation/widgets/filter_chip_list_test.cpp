#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QLabel>

#include "features/search/presentation/widgets/filter_chip_list.h"
#include "generated/l10n/app_localizations.h"
#include "support/text_ink.h"
#include "support/widgets_test_support.h"

namespace {

// An Arabic run: the default locale and the painters' direction as the app
// sets them.
class ArabicChipsTest : public WidgetsTest {
protected:
    void SetUp() override {
        WidgetsTest::SetUp();
        AppLocalizations::load(QStringLiteral("ar"));
        QLocale::setDefault(QLocale(QLocale::Arabic));
        QGuiApplication::setLayoutDirection(Qt::RightToLeft);
    }
    void TearDown() override {
        QGuiApplication::setLayoutDirection(Qt::LeftToRight);
        QLocale::setDefault(m_before);
        AppLocalizations::load(QStringLiteral("en"));
    }

private:
    QLocale m_before;
};

// A chip's Arabic label (its final yeh's dots below the line) is painted
// whole, chosen or not.
TEST_F(ArabicChipsTest, ChipsPaintTheirArabicLabelsWhole) {
    for (const bool selected : {false, true}) {
        SCOPED_TRACE(selected ? "chosen" : "not chosen");
        FilterChip chip(QStringLiteral("في التالي على"), 1, selected);
        chip.setLayoutDirection(Qt::RightToLeft);
        chip.resize(chip.sizeHint());
        text_ink::expectInkWhole(chip, QStringLiteral("التالي"));
    }
}

// An empty list says so in the interface's language.
TEST_F(ArabicChipsTest, AnEmptyListSaysSoInArabic) {
    FilterChipList list([](qint64) {});
    list.setChoices({}, std::nullopt, false);
    EXPECT_TRUE(list.showsNoOptions());
    const auto *none = list.findChild<QLabel *>(QStringLiteral("noOptions"));
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->text(), QStringLiteral("لا توجد خيارات متاحة"));
}

} // namespace

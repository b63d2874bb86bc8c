/*
 * Checks three course widgets. A section tile shows or hides its rows and swaps its indicator icon
 * when its title row is clicked. A `SectionExpansionStates` object remembers, per section number,
 * how the user left each tile it made, so tiles rebuilt from it open as before. A review item
 * shows a picture or a placeholder, and a text label only when the review has text. The
 * empty-reviews label follows the loaded language.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>

#include "core/widgets/app_icon.h"
#include "features/courses/models/course_review.h"
#include "features/courses/presentation/widgets/course_review_item.h"
#include "features/courses/presentation/details/empty_reviews_widget.h"
#include "features/courses/presentation/widgets/section_expansion_tile.h"
#include "generated/l10n/app_localizations.h"
#include "support/course_test_support.h"

namespace {

TEST(SectionExpansionTile, TheTitleRowOpensAndClosesItsRows)
{
    auto *row = new QLabel(QStringLiteral("1. Welcome"));
    // The last argument is the initial expansion: with false, the row stays hidden until the title
    // row is clicked.
    SectionExpansionTile tile(QStringLiteral("Basics"), {row}, false);
    // The tile is shown because `isVisible()` on the row is true only when every ancestor is
    // visible; without this, the row would never count as visible, even once open.
    tile.show();
    EXPECT_EQ(tile.title(), QStringLiteral("Basics"));
    EXPECT_FALSE(row->isVisible());
    EXPECT_EQ(tile.indicator()->path(), QStringLiteral("assets/icons/add.svg"));
    QTest::mouseClick(tile.header(), Qt::LeftButton);
    EXPECT_TRUE(tile.isExpanded());
    EXPECT_TRUE(row->isVisible());
    EXPECT_EQ(tile.indicator()->path(), QStringLiteral("assets/icons/remove.svg"));
    QTest::mouseClick(tile.header(), Qt::LeftButton);
    EXPECT_FALSE(row->isVisible());
}

// Tiles made again through the same states, as a lesson list does after a
// completion toggle, show as the user left them; a new section starts as
// its initiallyExpanded says.
TEST(SectionExpansionStates, ATreeAppliedAgainKeepsEachTileAsTheUserLeftIt)
{
    const SectionExpansionStates states;
    {
        // The first tile starts open and the second closed. One click on each title row flips
        // them, and the states object records that.
        std::unique_ptr<SectionExpansionTile> first(states.tile(1, QStringLiteral("One"), {}, true));
        std::unique_ptr<SectionExpansionTile> second(states.tile(2, QStringLiteral("Two"), {}, false));
        first->show();
        second->show();
        QTest::mouseClick(first->header(), Qt::LeftButton);
        QTest::mouseClick(second->header(), Qt::LeftButton);
    }
    // The same section numbers with the same initial flags: the remembered state wins over the
    // flag, so section 1 opens closed and section 2 open.
    std::unique_ptr<SectionExpansionTile> first(states.tile(1, QStringLiteral("One"), {}, true));
    std::unique_ptr<SectionExpansionTile> second(states.tile(2, QStringLiteral("Two"), {}, false));
    // Section 3 was never seen, so it takes its own initial flag.
    std::unique_ptr<SectionExpansionTile> added(states.tile(3, QStringLiteral("Three"), {}, true));
    EXPECT_FALSE(first->isExpanded());
    EXPECT_TRUE(second->isExpanded());
    EXPECT_TRUE(added->isExpanded());
    // Another list keeps its own memory.
    std::unique_ptr<SectionExpansionTile> elsewhere(SectionExpansionStates().tile(1, QStringLiteral("One"), {}, true));
    EXPECT_TRUE(elsewhere->isExpanded());
}

TEST(CourseReviewItem, ShowsThePictureOrThePlaceholderAndTheTextOnlyWhenThereIsOne)
{
    // The language is loaded before any widget is built, so the texts compared below are English.
    AppLocalizations::load(QStringLiteral("en"));
    course_test::json withPicture = course_test::reviewJson(1, "Mona", 4.5, "Clear.");
    withPicture["user"]["image"] = "https://cdn.example/people/1.png";
    // This review has an empty image and an empty text: the item shows the placeholder instead of
    // a picture, and makes no review text label at all.
    course_test::json blank = course_test::reviewJson(2, "Omar", 3, "");
    blank["user"]["image"] = "";
    CourseReviewItem pictured(nullptr, CourseReview::fromJson(withPicture));
    CourseReviewItem plain(nullptr, CourseReview::fromJson(blank));
    EXPECT_TRUE(pictured.showsPicture());
    EXPECT_FALSE(plain.showsPicture());
    EXPECT_NE(plain.findChild<QWidget *>(QStringLiteral("reviewerPlaceholder")), nullptr);
    EXPECT_EQ(pictured.findChild<QLabel *>(QStringLiteral("reviewText"))->text(), QStringLiteral("Clear."));
    // `findChild` returns null here because the label is never created for an empty text, not
    // merely hidden.
    EXPECT_EQ(plain.findChild<QLabel *>(QStringLiteral("reviewText")), nullptr);
    EXPECT_EQ(plain.findChild<QLabel *>(QStringLiteral("reviewer"))->text(), QStringLiteral("Omar"));

    EmptyReviewsWidget empty;
    EXPECT_EQ(empty.text(), QStringLiteral("No reviews yet."));
    // Loading Arabic and setting the widget's locale changes its text to the Arabic string for the
    // same key.
    AppLocalizations::load(QStringLiteral("ar"));
    empty.setLocale(QLocale(QLocale::Arabic));
    EXPECT_EQ(empty.text(), AppLocalizations::of(QLocale(QLocale::Arabic)).courseDetailsScreenNoReviewsYetLabel());
    // English is loaded again, so tests run after this one in the same process see English texts.
    AppLocalizations::load(QStringLiteral("en"));
}

} // namespace

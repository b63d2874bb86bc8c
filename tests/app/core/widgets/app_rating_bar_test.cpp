/*
 * Tests AppRatingBar. These calls build it from a rating, a read-only flag, a star size, a change
 * callback, margins, a minimum rating, a half-star flag and a star count. fill(i) reports each
 * star as empty, half or full. ratingAt maps a position, measured from the leading edge, to a
 * rating held between the minimum and the count. Gestures, arrow keys and the accessible value
 * interface change an editable bar and report to the callback, while a read-only bar ignores input
 * and reads as static text.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QApplication>
#include <QImage>
#include <QTest>

#include "core/design_system/app_theme.h"
#include "core/widgets/app_rating_bar.h"
#include "generated/l10n/app_localizations.h"

namespace {

using Fill = AppRatingBar::StarFill;

class AppRatingBarTest : public ::testing::Test {
protected:
    // Applies the app theme before each test, so the bar paints with AppTheme::colors() such as
    // warning().
    void SetUp() override { AppTheme::apply(*qobject_cast<QApplication *>(QCoreApplication::instance())); }
};

TEST_F(AppRatingBarTest, ShowsWholeAndHalfStars) {
    const Fill E = Fill::empty, H = Fill::half, F = Fill::full;
    struct Case {
        double rating;
        bool half;
        std::vector<Fill> stars;
    } cases[] = {
        {3.5, true, {F, F, F, H, E}}, {4, true, {F, F, F, F, E}},   {0, true, {E, E, E, E, E}},
        {5, true, {F, F, F, F, F}},   {0.5, true, {H, E, E, E, E}}, {3.5, false, {F, F, F, F, E}},
        {9, true, {F, F, F, F, F}}, // above the count: clamped
    };
    // With half stars 3.5 shows three full, one half and one empty star. Without half stars it
    // shows four full, and 9 clamps to five.
    for (const auto &c : cases) {
        AppRatingBar bar(c.rating, true, 14, {}, {}, 1, c.half, 5);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(bar.fill(i), c.stars[i]) << c.rating << " star " << i;
    }
    AppRatingBar padded(3, true, 18, {}, QMargins(2, 1, 2, 1));
    // Size 18 with margins of 2 at each side and 1 at top and bottom gives each star 22 by 20, so
    // five stars need 110 by 20.
    EXPECT_EQ(padded.sizeHint(), QSize(5 * 22, 20));
}

TEST_F(AppRatingBarTest, RatingFollowsThePressFromTheLeadingEdge) {
    struct Case {
        Qt::LayoutDirection direction;
        qreal x;
        bool half;
        double rating;
    } cases[] = {
        {Qt::LeftToRight, 2, true, 1}, // below minRating
        {Qt::LeftToRight, 25, true, 1.5}, {Qt::LeftToRight, 35, true, 2},   {Qt::LeftToRight, 99, true, 5},
        {Qt::LeftToRight, 25, false, 2},  {Qt::RightToLeft, 75, true, 1.5}, {Qt::RightToLeft, 5, true, 5},
        {Qt::RightToLeft, 98, true, 1},
    };
    for (const auto &c : cases) {
        // Five stars of size 20 span 100 pixels. From the leading edge, 25 falls in the first half
        // of the second star, giving 1.5 with halves and 2 without. In right to left, x=75 is 25
        // from the right edge and x=98 is 2 from it, which clamps up to the minimum of 1.
        AppRatingBar bar(0, false, 20, {}, {}, 1, c.half, 5);
        bar.setLayoutDirection(c.direction);
        EXPECT_DOUBLE_EQ(bar.ratingAt(QPointF(c.x, 10)), c.rating)
            << c.x << " rtl " << (c.direction == Qt::RightToLeft);
    }
}

TEST_F(AppRatingBarTest, TapsAndDragsReportOnlyWhenEditable) {
    std::vector<double> reported;
    AppRatingBar editable(0, false, 20, [&](double r) { reported.push_back(r); });
    // x=55 is in the second half of the third star, so it rates 3; the drag ends at x=85, in the
    // first half of the fifth star, giving 4.5.
    QTest::mouseClick(&editable, Qt::LeftButton, {}, QPoint(55, 10));
    EXPECT_DOUBLE_EQ(editable.rating(), 3);
    QTest::mousePress(&editable, Qt::LeftButton, {}, QPoint(5, 10));
    QTest::mouseMove(&editable, QPoint(60, 10));
    QTest::mouseMove(&editable, QPoint(85, 10));
    EXPECT_DOUBLE_EQ(editable.rating(), 4.5); // the stars follow the drag
    QTest::mouseRelease(&editable, Qt::LeftButton, {}, QPoint(85, 10));
    EXPECT_EQ(reported, (std::vector<double>{3, 4.5})); // once per gesture

    // A bar without a callback still rates on a click: x=30 is in the second half of the second
    // star, giving 2.
    AppRatingBar silent(0, false, 20);
    QTest::mouseClick(&silent, Qt::LeftButton, {}, QPoint(30, 10));
    EXPECT_DOUBLE_EQ(silent.rating(), 2);

    int calls = 0;
    AppRatingBar readOnly(3.5, true, 20, [&](double) { ++calls; });
    QTest::mouseClick(&readOnly, Qt::LeftButton, {}, QPoint(95, 10));
    // The second argument true makes the bar read-only, so the click neither changes 3.5 nor calls
    // back.
    EXPECT_DOUBLE_EQ(readOnly.rating(), 3.5);
    EXPECT_EQ(calls, 0);
}

TEST_F(AppRatingBarTest, PaintsRatedStarsFromTheRightInArabic) {
    const QColor rated = AppTheme::colors().warning();
    for (Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        AppRatingBar bar(1.5, true, 20);
        bar.setLayoutDirection(direction);
        QImage image(bar.size(), QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        bar.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        const bool rtl = direction == Qt::RightToLeft;
        // Samples along y=10 by distance from the leading edge. In right to left, 99 minus that
        // distance maps it back onto the 100-pixel-wide image.
        auto at = [&](int fromLeading) { return image.pixelColor(rtl ? 99 - fromLeading : fromLeading, 10); };
        EXPECT_EQ(at(10), rated);     // first star, full
        EXPECT_EQ(at(27), rated);     // leading half of the second
        EXPECT_NE(at(33), rated);     // its trailing half
        EXPECT_NE(at(90), rated);     // the last star
        EXPECT_NE(at(90).alpha(), 0); // drawn, in the unrated colour
    }
}

// The keyboard and assistive technology rate as the pointer does.
TEST_F(AppRatingBarTest, AnEditableBarIsOneSliderThatTheArrowsMove) {
    AppLocalizations::load(QStringLiteral("en"));
    std::vector<double> reported;
    AppRatingBar bar(0, false, 20, [&](double r) { reported.push_back(r); });
    bar.setLocale(QLocale(QStringLiteral("en")));
    // An editable bar takes tab focus, while the read-only bar below takes none.
    EXPECT_TRUE(bar.focusPolicy() & Qt::TabFocus);
    // The direction is set before each key, since the arrows flip: in right to left, Left raises
    // the rating and Right lowers it. Each step is one whole star, held between 1 and 5.
    const struct {
        Qt::LayoutDirection direction;
        Qt::Key key;
        double rating;
    } presses[] = {
        {Qt::LeftToRight, Qt::Key_Right, 1}, // from none: the first star
        {Qt::LeftToRight, Qt::Key_Right, 2}, {Qt::LeftToRight, Qt::Key_Left, 1},
        {Qt::LeftToRight, Qt::Key_Left, 1},  // never below one star
        {Qt::RightToLeft, Qt::Key_Left, 2},  {Qt::RightToLeft, Qt::Key_Left, 3},
        {Qt::RightToLeft, Qt::Key_Right, 2}, {Qt::LeftToRight, Qt::Key_Right, 3},
        {Qt::LeftToRight, Qt::Key_Right, 4}, {Qt::LeftToRight, Qt::Key_Right, 5},
        {Qt::LeftToRight, Qt::Key_Right, 5}, // nor above five
    };
    std::vector<double> expected;
    for (const auto &press : presses) {
        bar.setLayoutDirection(press.direction);
        QTest::keyClick(&bar, press.key);
        EXPECT_DOUBLE_EQ(bar.rating(), press.rating);
        expected.push_back(press.rating);
    }
    // Presses that hit a limit and left the rating unchanged were still reported, because expected
    // holds every row.
    EXPECT_EQ(reported, expected);

    QAccessibleInterface *read = QAccessible::queryAccessibleInterface(&bar);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->role(), QAccessible::Slider);
    EXPECT_EQ(read->text(QAccessible::Name), QStringLiteral("Rating"));
    EXPECT_EQ(read->text(QAccessible::Value), QStringLiteral("5 out of 5"));
    QAccessibleValueInterface *value = read->valueInterface();
    ASSERT_NE(value, nullptr);
    EXPECT_DOUBLE_EQ(value->currentValue().toDouble(), 5);
    EXPECT_DOUBLE_EQ(value->maximumValue().toDouble(), 5);
    // Setting the value through accessibility rates and reports just as a gesture does, so the
    // callback receives 4.
    value->setCurrentValue(4);
    EXPECT_DOUBLE_EQ(bar.rating(), 4);
    EXPECT_EQ(reported.back(), 4);
    EXPECT_EQ(read->text(QAccessible::Value), QStringLiteral("4 out of 5"));

    AppLocalizations::load(QStringLiteral("ar"));
    bar.setLocale(QLocale(QStringLiteral("ar")));
    // The name and value follow the loaded localization and the bar's locale. English is loaded
    // again afterwards for the checks that follow.
    EXPECT_EQ(read->text(QAccessible::Name), QStringLiteral("التقييم"));
    EXPECT_EQ(read->text(QAccessible::Value), QStringLiteral("4 من 5"));
    AppLocalizations::load(QStringLiteral("en"));

    // A shown rating is read as its text and takes neither focus nor keys.
    AppRatingBar shown(4.5, true, 14);
    shown.setLocale(QLocale(QStringLiteral("en")));
    QAccessibleInterface *text = QAccessible::queryAccessibleInterface(&shown);
    EXPECT_EQ(text->role(), QAccessible::StaticText);
    EXPECT_EQ(text->text(QAccessible::Name), QStringLiteral("4.5 out of 5"));
    EXPECT_EQ(shown.focusPolicy(), Qt::NoFocus);
    QTest::keyClick(&shown, Qt::Key_Right);
    EXPECT_DOUBLE_EQ(shown.rating(), 4.5);
}

} // namespace

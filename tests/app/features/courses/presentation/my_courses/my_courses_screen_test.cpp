/*
 * Tests MyCoursesScreen against a fixture HTTP server that answers the my-courses path with one
 * page of course JSON, then inspects the MyCourseCard widgets the paginated list builds from it.
 * Each test registers a reply before the step that fetches. A later reply replaces the earlier one
 * for later requests, and the reload tests rely on that. The open helper waits until the list has
 * left its loading body and holds the expected number of cards. The cases cover when a card shows
 * a bar or a start button, the click into the viewer, reloads on return, on F5 and on re-show, the
 * empty view, and mirroring in Arabic.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QTest>

#include "core/api/pagination/widgets/paginated_list_widget.h"
#include "core/design_system/app_theme.h"
#include "core/widgets/app_buttons.h"
#include "features/courses/presentation/my_courses/my_courses_screen.h"
#include "features/courses/presentation/widgets/custom_progress_bar.h"
#include "features/courses/presentation/my_courses/empty_my_courses_view.h"
#include "features/courses/presentation/my_courses/my_course_card.h"
#include "features/courses/presentation/my_courses/my_courses_list_view.h"
#include "generated/l10n/app_localizations.h"
#include "support/api_test_support.h"
#include "support/course_test_support.h"
#include "support/fixture_server.h"
#include "support/wait_until.h"

using course_test::json;
using norvelanta::fixture::Reply;
using norvelanta::fixture::Server;
using norvelanta::test::waitUntil;

namespace {

// Every reply in these tests is registered on this path. The page number travels as a query value,
// which the re-show test reads back.
const char *const kMyCoursesPath = "/api/v1/my-courses";

// A course at `progress`; null leaves the key out.
json mine(const std::string &slug, const json &progress) {
    json course = course_test::courseJson(slug, "Course " + slug);
    // A null progress removes the key entirely rather than writing a JSON null. This gives the
    // "absent" row of the progress table.
    if (progress.is_null())
        course.erase("progress");
    else
        course["progress"] = progress;
    return course;
}

class MyCoursesScreenTest : public ::testing::Test {
protected:
    // English is loaded again on destruction, so the reading-direction test, which loads Arabic,
    // cannot leave Arabic strings for the next test.
    MyCoursesScreenTest() { AppLocalizations::load(QStringLiteral("en")); }
    ~MyCoursesScreenTest() override { AppLocalizations::load(QStringLiteral("en")); }

    // The screen is built at a fixed 420x900 size and shown. The wait is checked with EXPECT, not
    // ASSERT, so the caller still receives the screen when the wait times out.
    std::unique_ptr<MyCoursesScreen> open(json courses, std::size_t expected) {
        server.reply("GET", kMyCoursesPath, Reply::json(course_test::pageJson(std::move(courses)).dump()));
        auto screen = std::make_unique<MyCoursesScreen>(h.container);
        screen->resize(420, 900);
        screen->show();
        EXPECT_TRUE(waitUntil([&] {
            // With expected 0, counting cards alone would pass at once while the first page is
            // still loading, so the body must have left loading as well.
            return list(*screen)->body() != PaginatedListWidgetBase::Body::loading &&
                   cards(*screen).size() == static_cast<qsizetype>(expected);
        }));
        return screen;
    }
    static MyCoursesListView::CourseList *list(const MyCoursesScreen &screen) { return screen.listView()->list(); }
    // Every MyCourseCard under the list widget counts, found by findChildren.
    static QList<MyCourseCard *> cards(const MyCoursesScreen &screen) {
        return list(screen)->findChildren<MyCourseCard *>();
    }
    // A linear search by slug that returns nullptr when no card matches, so callers assert before
    // using the result.
    static MyCourseCard *card(const MyCoursesScreen &screen, const QString &slug) {
        for (MyCourseCard *c : cards(screen))
            if (c->course()->slug == slug) return c;
        return nullptr;
    }

    Server server;
    api_test::Harness h{server};
};

TEST_F(MyCoursesScreenTest, ShowsTheBarOnlyOnceACourseHasProgress) {
    struct Case {
        const char *slug;
        json progress;
        // bar is the expected fill fraction, and text is used only when bar is set.
        std::optional<double> bar;  // none: "Start course"
        const char *text;
    } cases[] = {
        {"zero", 0, std::nullopt, ""},
        {"absent", nullptr, std::nullopt, ""},
        {"negative", -5, std::nullopt, ""},
        {"eighth", 12.5, 0.125, "12.5% Complete"},
        {"most", 45, 0.45, "45.0% Complete"},
        {"done", 100, 1.0, "100.0% Complete"},
        {"past-done", 150, 1.0, "150.0% Complete"},
    };
    // All seven courses go out in one page, so a single open covers every case.
    json courses = json::array();
    for (const Case &c : cases)
        courses.push_back(mine(c.slug, c.progress));
    auto screen = open(courses, std::size(cases));
    for (const Case &c : cases) {
        // SCOPED_TRACE tags any failure in this pass with its slug.
        SCOPED_TRACE(c.slug);
        MyCourseCard *shown = card(*screen, QString::fromLatin1(c.slug));
        ASSERT_NE(shown, nullptr);
        // Progress of zero, missing or negative shows the start button. A positive value fills the
        // bar to progress/100, capped at 1 ("past-done": 150 gives 1.0), while the label keeps the
        // raw value with one decimal ("150.0% Complete").
        if (c.bar) {
            ASSERT_NE(shown->progressBar(), nullptr);
            EXPECT_NEAR(shown->progressBar()->value(), *c.bar, 1e-9);
            // The expected width is the fraction times 140, for example 12.5% gives 0.125 * 140 =
            // 17.5 pixels, and both 100 and 150 give the full 140.
            EXPECT_NEAR(shown->progressBar()->filledRect().width(), *c.bar * 140, 1e-6);
            EXPECT_EQ(shown->completionLabel()->text(), QString::fromLatin1(c.text));
            // The bar and the start button never show together on one card.
            EXPECT_EQ(shown->startCourseLabel(), nullptr);
        } else {
            EXPECT_EQ(shown->progressBar(), nullptr);
            ASSERT_NE(shown->startCourseLabel(), nullptr);
            EXPECT_EQ(shown->startCourseLabel()->text(), QStringLiteral("Start course"));
        }
    }
}

TEST_F(MyCoursesScreenTest, AClickOnStartCourseIsTheCardsAndOpensTheViewer) {
    auto screen = open(json::array({mine("fresh", 0)}), 1);
    MyCourseCard *shown = card(*screen, QStringLiteral("fresh"));
    ASSERT_NE(shown, nullptr);
    AppTextButton *start = shown->startCourseLabel();
    ASSERT_NE(start, nullptr);
    // Through the window, where the press finds its widget as a real one would.
    QWindow *window = screen->windowHandle();
    ASSERT_NE(window, nullptr);
    // The button's centre is mapped into the screen's coordinates, which are the window's
    // coordinates because the screen is the top-level widget.
    const QPoint at = start->mapTo(screen.get(), start->rect().center());
    QTest::mousePress(window, Qt::LeftButton, {}, at);
    // The press lands on the start button, yet the card reports itself down, so the card handles
    // the press itself.
    EXPECT_TRUE(shown->isDown());
    QTest::mouseRelease(window, Qt::LeftButton, {}, at);
    // The push must name the viewer route and carry the course slug as its argument.
    const auto push = h.router->onlyPush();
    ASSERT_TRUE(push.has_value());
    EXPECT_EQ(push->first, QStringLiteral("/course_viewing"));
    EXPECT_EQ(push->second, QStringLiteral("fresh"));
}

// What the learner studied in the viewer shows when they come back, and F5
// then reloads the list again, with the focus left on the page itself.
TEST_F(MyCoursesScreenTest, ComingBackFromTheViewerShowsTheCurrentProgressAndF5Reloads) {
    auto screen = open(json::array({mine("calc", 45)}), 1);
    // The card is looked up again on each call, since a reload may replace it. The lambda returns
    // an empty string while no card or label exists.
    const auto completion = [&] {
        MyCourseCard *shown = card(*screen, QStringLiteral("calc"));
        return shown && shown->completionLabel() ? shown->completionLabel()->text() : QString();
    };
    EXPECT_EQ(completion(), QStringLiteral("45.0% Complete"));
    const auto answer = [&](int progress) {
        server.reply("GET", kMyCoursesPath,
                     Reply::json(course_test::pageJson(json::array({mine("calc", progress)})).dump()));
    };
    // The viewer ticks a lesson while it is open.
    h.router->whilePushed[QStringLiteral("/course_viewing")] = [&] { answer(50); };
    const std::size_t before = server.requestCount();
    QTest::mouseClick(card(*screen, QStringLiteral("calc")), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return completion() == QStringLiteral("50.0% Complete"); }));
    // Exactly one more request, the fetch on coming back from the viewer.
    EXPECT_EQ(server.requestCount(), before + 1);

    answer(60);
    // The wait lets the return's refresh finish completely before F5 is pressed.
    ASSERT_TRUE(waitUntil([&] { return !list(*screen)->refreshing(); }));
    // Focus goes to the screen itself, so F5 is handled by the page and not by a child.
    screen->setFocus();
    QTest::keyClick(screen.get(), Qt::Key_F5);
    ASSERT_TRUE(waitUntil([&] { return completion() == QStringLiteral("60.0% Complete"); }));
    // Two requests in all since the click: the return and the F5.
    EXPECT_EQ(server.requestCount(), before + 2);
}

// Shown again (its tab chosen after an enrolment elsewhere), the list starts
// over from its first page as the server has it now.
TEST_F(MyCoursesScreenTest, ShownAgainTheListReloadsItsFirstPage) {
    auto screen = open(json::array({mine("calc", 45)}), 1);
    // While hidden, the reply changes to two courses, the new one first.
    screen->hide();
    server.reply("GET", kMyCoursesPath,
                 Reply::json(course_test::pageJson(json::array({mine("python", 0), mine("calc", 45)})).dump()));
    const std::size_t before = server.requestCount();
    screen->show();
    ASSERT_TRUE(waitUntil([&] { return cards(*screen).size() == 2; }));
    EXPECT_NE(card(*screen, QStringLiteral("python")), nullptr);
    EXPECT_EQ(server.requestCount(), before + 1);
    // The latest request asked for page 1, so the list started over instead of continuing from
    // where it was.
    EXPECT_EQ(server.requests().back().queryValue("page"), "1");
}

TEST_F(MyCoursesScreenTest, AnEmptyFirstPageShowsTheEmptyView) {
    auto screen = open(json::array(), 0);
    ASSERT_EQ(list(*screen)->body(), PaginatedListWidgetBase::Body::empty);
    // qobject_cast yields null if the placeholder is any other widget type, and the assertion
    // catches that.
    auto *empty = qobject_cast<EmptyMyCoursesView *>(list(*screen)->placeholderView());
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->titleText(), QStringLiteral("No Courses"));
}

// The row mirrors in Arabic, the cover flush with the card's start edge in
// both, and the bar fills from the start: from the right in Arabic.
TEST_F(MyCoursesScreenTest, TheRowAndItsBarFollowTheReadingDirection) {
    // The inset is empty during the English pass and filled afterwards, so the Arabic pass
    // compares its inset with the English one.
    std::optional<int> englishCoverInset;
    for (const char *code : {"en", "ar"}) {
        SCOPED_TRACE(code);
        const bool arabic = QLatin1String(code) == QLatin1String("ar");
        // The strings, the locale and the direction are all set before show, so the first layout
        // already uses them.
        AppLocalizations::load(QString::fromLatin1(code));
        server.reply("GET", kMyCoursesPath, Reply::json(course_test::pageJson(json::array({mine("most", 45)})).dump()));
        auto screen = std::make_unique<MyCoursesScreen>(h.container);
        screen->setLocale(QLocale(QString::fromLatin1(code)));
        screen->setLayoutDirection(arabic ? Qt::RightToLeft : Qt::LeftToRight);
        screen->resize(420, 900);
        screen->show();
        ASSERT_TRUE(waitUntil([&] { return cards(*screen).size() == 1; }));
        MyCourseCard *shown = cards(*screen).first();
        // Pending layout events run, so the mapped positions below are final.
        QApplication::processEvents();
        const QWidget *cover = shown->cover();
        const auto *name = shown->findChild<QWidget *>(QStringLiteral("myCourseName"));
        ASSERT_NE(name, nullptr);
        // The cover lies to the right of the name exactly when the direction is Arabic, which
        // means the row mirrors.
        EXPECT_EQ(cover->mapTo(shown, QPoint()).x() > name->mapTo(shown, QPoint()).x(), arabic);
        EXPECT_EQ(static_cast<const MyCourseCover *>(cover)->roundsLeftCorners(), !arabic);
        const QRect coverBox(cover->mapTo(shown, QPoint()), cover->size());
        // The inset is measured from the start edge. In right to left it is width - 1 - right,
        // because QRect::right() is left + width - 1. For example, a 400-wide card with the
        // cover's right at 391 gives an inset of 8.
        const int coverInset = arabic ? shown->width() - 1 - coverBox.right() : coverBox.left();
        if (englishCoverInset) {
            EXPECT_EQ(coverInset, *englishCoverInset);
        }
        englishCoverInset = coverInset;

        // The painted bar: the primary colour at its start end, the track at
        // the other.
        CustomProgressBar *bar = shown->progressBar();
        ASSERT_NE(bar, nullptr);
        EXPECT_NEAR(bar->filledRect().width(), 0.45 * 140, 1e-6);
        // The bar is rendered onto a white ARGB image, and pixels are sampled 8 pixels in from
        // each end at mid-height.
        QImage picture(bar->size(), QImage::Format_ARGB32);
        picture.fill(Qt::white);
        bar->render(&picture);
        const int y = picture.height() / 2;
        // In Arabic the start end is the right edge, so the filled primary colour must be found
        // there.
        const QColor startEnd = picture.pixelColor(arabic ? picture.width() - 8 : 8, y);
        const QColor otherEnd = picture.pixelColor(arabic ? 8 : picture.width() - 8, y);
        EXPECT_EQ(startEnd.rgb(), AppTheme::colors().primary().rgb());
        EXPECT_EQ(otherEnd.rgb(), AppTheme::colors().gray200().rgb());
        // The label is compared with the locale's own formatter for 45 rather than a fixed English
        // string.
        EXPECT_EQ(shown->completionLabel()->text(),
                  AppLocalizations::of(QLocale(QString::fromLatin1(code))).myCoursesScreenCourseCompletionPercentage(45));
    }
}

} // namespace

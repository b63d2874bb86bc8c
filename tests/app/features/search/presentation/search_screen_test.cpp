/*
 * Exercises the Search tab against a loopback server. The fixture answers courses with a
 * one-course page, categories with 3 and 4, and subcategories according to parent_id. open() puts
 * SearchScreen as the first page of a navigator in a 420 by 800 window, then waits for the first
 * list request to finish. Tests read what reached the server through courseQueries(), drive the
 * filter sheet through openSheet(), chip taps and its Apply, Reset and dismiss paths, and check
 * the filter in force through the container's courseFilterStateNotifierProvider. A fake clock
 * drives the text debounce, so typed text goes out only when a test advances it.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include "core/api/pagination/widgets/paginated_list_widget.h"
#include "core/design_system/app_theme.h"
#include "core/routes/keyboard_focus.h"
#include "core/routes/navigator.h"
#include "core/routes/overlay_page.h"
#include "core/widgets/app_buttons.h"
#include "features/courses/presentation/widgets/course_card.h"
#include "features/search/presentation/course_filter_state_notifier.h"
#include "features/search/presentation/search_screen.h"
#include "features/search/presentation/widgets/active_filter_chips.h"
#include "features/search/presentation/widgets/empty_search_view.h"
#include "features/search/presentation/widgets/filter_bottom_sheet.h"
#include "features/search/presentation/widgets/filter_chip_list.h"
#include "features/search/presentation/widgets/filter_toggle_row.h"
#include "features/search/presentation/widgets/search_filter_bar.h"
#include "generated/l10n/app_localizations.h"
#include "state/clock_provider.h"
#include "support/api_test_support.h"
#include "support/course_test_support.h"
#include "support/fixture_server.h"
#include "support/log_capture.h"
#include "support/navigation_test_support.h"
#include "support/wait_until.h"

using course_test::json;
using norvelanta::fixture::Reply;
using norvelanta::fixture::Request;
using norvelanta::fixture::Server;
using norvelanta::test::waitUntil;

namespace {

constexpr const char *kSearchCourses = "/api/v1/courses";

json filterCategoryJson(int id, const std::string &name)
{
    // The image path is built from the id, so each category gets its own.
    return {{"id", id}, {"name", name}, {"image", "https://cdn.example/c/" + std::to_string(id) + ".svg"}};
}

// The Search tab as the first page of a navigator, so that its sheet opens
// as an overlay; the debounce runs on a fake clock.
class SearchScreenTest : public ::testing::Test {
protected:
    SearchScreenTest()
    {
        AppLocalizations::load(QStringLiteral("en"));
        server.reply("GET", kSearchCourses, Reply::json(course_test::pageJson(json::array({course_test::courseJson()})).dump()));
        server.reply("GET", "/api/v1/categories",
                     Reply::json(course_test::pageJson(json::array({filterCategoryJson(3, "Sciences"), filterCategoryJson(4, "Business")}))
                                     .dump()));
        // Parent 3 has Physics (8) and Chemistry (9); any other parent, such as 4, has Accounting
        // (10) alone.
        server.on("GET", "/api/v1/sub-categories", [](const Request &r) {
            const json subs = r.queryValue("parent_id") == std::optional<std::string>("3")
                                  ? json::array({filterCategoryJson(8, "Physics"), filterCategoryJson(9, "Chemistry")})
                                  : json::array({filterCategoryJson(10, "Accounting")});
            return Reply::json(course_test::pageJson(subs).dump());
        });
    }
    ~SearchScreenTest() override
    {
        // Deleting the navigator and flushing deferred deletes here lets its pages go before the
        // window, harness and server members are destroyed.
        delete navigator;
        flushDeletes();
    }

    SearchScreen *open()
    {
        window.resize(420, 800);
        navigator = new Navigator(h.container, {screenRoute<SearchScreen>(QStringLiteral("/search"))},
                                  QStringLiteral("/search"), &window);
        navigator->resize(window.size());
        window.show();
        auto *screen = qobject_cast<SearchScreen *>(navigator->currentPage());
        EXPECT_NE(screen, nullptr);
        // Ready once exactly one courses request has gone out and the list has left its loading
        // state.
        EXPECT_TRUE(waitUntil([&] { return courseQueries().size() == 1 && screen->list()->body() != Body::loading; }));
        return screen;
    }

    // The raw query strings of the courses requests, in the order the server received them.
    std::vector<std::string> courseQueries() const
    {
        std::vector<std::string> queries;
        for (const Request &request : server.requests())
            if (request.path == kSearchCourses)
                queries.push_back(request.query);
        return queries;
    }
    // Waits for the next request of the list and gives its query.
    std::string nextCourseQuery(std::size_t before)
    {
        // "(none)" makes a missing request readable in the EXPECT_EQ that compares the result.
        if (!waitUntil([&] { return courseQueries().size() > before; }))
            return "(none)";
        return courseQueries().back();
    }

    FilterBottomSheet *openSheet(SearchScreen *screen)
    {
        QTest::mouseClick(screen->searchBar()->filterButton(), Qt::LeftButton);
        // Finishing the transition makes the overlay the current page before it is read.
        navigator->finishTransitions();
        auto *page = qobject_cast<OverlayPage *>(navigator->currentPage());
        auto *sheet = page ? qobject_cast<FilterBottomSheet *>(page->content()) : nullptr;
        EXPECT_NE(sheet, nullptr);
        if (sheet) {
            // The sheet loads its categories itself; two chips mean both fixture categories are
            // in.
            EXPECT_TRUE(waitUntil([&] { return sheet->categoryChips()->chips().size() == 2; }));
        }
        return sheet;
    }
    // Finds the chip by id, clicks it and runs queued events so the sheet's reaction is done on
    // return; a missing id fails the test.
    static void tapChip(FilterChipList *list, qint64 id)
    {
        for (FilterChip *chip : list->chips())
            if (chip->id() == id) {
                QTest::mouseClick(chip, Qt::LeftButton);
                QCoreApplication::processEvents();
                return;
            }
        ADD_FAILURE() << "no chip " << id;
    }
    static void waitForSubcategories(FilterBottomSheet *sheet)
    {
        EXPECT_TRUE(waitUntil([&] { return !sheet->subcategoryChips()->chips().isEmpty(); }));
    }
    // Gives -1 when no chip is selected.
    static qint64 selectedChip(FilterChipList *list)
    {
        for (FilterChip *chip : list->chips())
            if (chip->selected())
                return chip->id();
        return -1;
    }
    // Closed when the screen, not the overlay, is the top page once transitions end.
    bool sheetClosed()
    {
        navigator->finishTransitions();
        return qobject_cast<SearchScreen *>(navigator->currentPage()) != nullptr;
    }
    CourseFilterState filter() { return h.container.read(courseFilterStateNotifierProvider); }

    using Body = PaginatedListWidgetBase::Body;

    Server server;
    std::shared_ptr<state::FakeClock> clock = std::make_shared<state::FakeClock>();
    api_test::Harness h{server, api_test::Harness::patient(), {state::clockProvider.overrideWithValue(clock)}};
    QWidget window;
    Navigator *navigator = nullptr;
};

// Each step changes the text or the filter; the list's request that follows
// carries exactly these keys.
TEST_F(SearchScreenTest, EachRequestCarriesTheFilterInForce)
{
    SearchScreen *screen = open();
    // The first request carries page 1 and an empty name key with no value.
    EXPECT_EQ(courseQueries().front(), "page=1&name");
    EXPECT_FALSE(screen->list()->searchBar()->isVisible());

    struct Row {
        const char *name;
        std::function<void(FilterBottomSheet *)> change;
        std::string query;
    };
    // The rows build on one another: each applies on top of the filter left by the row before, so
    // row two's query keeps category 3.
    const Row rows[] = {
        {"a category", [](FilterBottomSheet *s) { tapChip(s->categoryChips(), 3); }, "page=1&name&category_id=3"},
        {"a subcategory and Popular",
         [](FilterBottomSheet *s) {
             waitForSubcategories(s);
             tapChip(s->subcategoryChips(), 8);
             QTest::mouseClick(s->popularRow()->toggle(), Qt::LeftButton);
         },
         "page=1&name&category_id=3&subcategory_id=8&is_popular=true"},
        {"Trending on and off again",
         [](FilterBottomSheet *s) {
             // Two clicks turn Trending on and off; off clears the value, so the query stays the
             // same as in the row before.
             QTest::mouseClick(s->trendingRow()->toggle(), Qt::LeftButton);
             QTest::mouseClick(s->trendingRow()->toggle(), Qt::LeftButton);
         },
         "page=1&name&category_id=3&subcategory_id=8&is_popular=true"},
        {"another category drops the subcategory",
         [](FilterBottomSheet *s) { tapChip(s->categoryChips(), 4); }, "page=1&name&category_id=4&is_popular=true"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        FilterBottomSheet *sheet = openSheet(screen);
        ASSERT_NE(sheet, nullptr);
        row.change(sheet);
        // Counted after the change but before Apply, so the next request seen is the one Apply
        // sends.
        const std::size_t before = courseQueries().size();
        QTest::mouseClick(sheet->applyButton(), Qt::LeftButton);
        EXPECT_TRUE(sheetClosed());
        EXPECT_EQ(nextCourseQuery(before), row.query);
        // The list must show its items before the next row opens the sheet again.
        ASSERT_TRUE(waitUntil([&] { return screen->list()->body() == Body::items; }));
    }
}

// Typed text waits for 500 ms of quiet on the injected clock and goes out
// whole, encoded so that none of it changes the query.
TEST_F(SearchScreenTest, TypingSendsOneRequestWithTheWholeText)
{
    SearchScreen *screen = open();
    // Plus, ampersand, equals sign and hash would each break or cut a query if sent unencoded.
    const QString text = QStringLiteral("C++ & a=b #1");
    QTest::keyClicks(screen->searchBar()->field(), text);
    // At 499 ms the debounce has not fired, so the first request is still the only one.
    clock->advance(std::chrono::milliseconds(499));
    QCoreApplication::processEvents();
    EXPECT_EQ(courseQueries().size(), 1u);
    // One more millisecond reaches the 500 ms of quiet, and exactly one request follows.
    clock->advance(std::chrono::milliseconds(1));
    ASSERT_TRUE(waitUntil([&] { return courseQueries().size() == 2; }));
    const Request last = *server.lastRequest();
    EXPECT_EQ(last.queryValue("name"), std::optional<std::string>(text.toStdString()));
    // Only page and name: the encoded text added no stray keys.
    EXPECT_EQ(last.queryItems.size(), 2u);
    // No further request comes however long the clock runs.
    clock->advance(std::chrono::milliseconds(2000));
    QCoreApplication::processEvents();
    EXPECT_EQ(courseQueries().size(), 2u);
}

// In Arabic the empty search field has its caret at the right, where the
// text will start; in English at the left. The window takes the language's
// direction after the screen is built, as the root does on a change.
TEST_F(SearchScreenTest, TheEmptyFieldsCaretStandsAtTheStartOfTheReadingDirection)
{
    for (const auto &[code, direction] : {std::pair{"ar", Qt::RightToLeft}, std::pair{"en", Qt::LeftToRight}}) {
        SCOPED_TRACE(code);
        AppLocalizations::load(QString::fromLatin1(code));
        // Each language gets a fresh navigator, built while the window is still left to right.
        delete navigator;
        flushDeletes();
        window.setLayoutDirection(Qt::LeftToRight);
        SearchScreen *screen = open();
        window.setLayoutDirection(direction);
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        QLineEdit *field = screen->searchBar()->field();
        ASSERT_TRUE(field->text().isEmpty());
        field->setFocus(Qt::TabFocusReason);
        (void)field->grab();
        // The grab just above renders the field once before its caret rectangle is read.
        const QRect caret = field->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        // With a 400 pixel field the caret centre must be past 300 in Arabic and before 100 in
        // English.
        if (direction == Qt::RightToLeft)
            EXPECT_GT(caret.center().x(), field->width() * 3 / 4) << caret.x() << " of " << field->width();
        else
            EXPECT_LT(caret.center().x(), field->width() / 4) << caret.x() << " of " << field->width();
    }
    AppLocalizations::load(QStringLiteral("en"));
}

TEST_F(SearchScreenTest, AnEmptyPageShowsTheEmptySearchViewAndAFailureItsRetry)
{
    // The first courses request gets a 500, the retry an empty page.
    server.replyQueue("GET", kSearchCourses,
                      {Reply::message("Server error", 500),
                       Reply::json(course_test::pageJson(json::array()).dump())});
    SearchScreen *screen = open();
    ASSERT_TRUE(waitUntil([&] { return screen->list()->body() == Body::error; }));
    // The retry button is looked up as a button inside the error placeholder.
    auto *retry = screen->list()->placeholderView()->findChild<QAbstractButton *>();
    ASSERT_NE(retry, nullptr);
    QTest::mouseClick(retry, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return screen->list()->body() == Body::empty; }));
    EXPECT_NE(qobject_cast<EmptySearchView *>(screen->list()->placeholderView()), nullptr);
}

TEST_F(SearchScreenTest, TheDraftChangesOnlyTheSheet)
{
    SearchScreen *screen = open();
    FilterBottomSheet *sheet = openSheet(screen);
    ASSERT_NE(sheet, nullptr);
    // With no category chosen the subcategory section is hidden.
    EXPECT_FALSE(sheet->subcategorySection()->isVisibleTo(sheet));

    // The chosen category tapped again is deselected and its subcategories go.
    tapChip(sheet->categoryChips(), 3);
    // The section shows at once, before its chips arrive.
    EXPECT_TRUE(sheet->subcategorySection()->isVisibleTo(sheet));
    waitForSubcategories(sheet);
    EXPECT_EQ(sheet->subcategoryChips()->chips().size(), 2);
    tapChip(sheet->categoryChips(), 3);
    EXPECT_FALSE(sheet->draft().categoryId.has_value());
    EXPECT_FALSE(sheet->subcategorySection()->isVisibleTo(sheet));
    EXPECT_EQ(selectedChip(sheet->categoryChips()), -1);

    // Another category clears the chosen subcategory and shows its own.
    tapChip(sheet->categoryChips(), 3);
    waitForSubcategories(sheet);
    tapChip(sheet->subcategoryChips(), 9);
    EXPECT_EQ(sheet->draft().subcategoryId, std::optional<qint64>(9));
    tapChip(sheet->categoryChips(), 4);
    // Category 4 replaces 3 and drops subcategory 9 in the draft.
    EXPECT_EQ(sheet->draft(), (CourseFilterState{4, {}, {}, {}}));
    // Category 4 has a single subcategory in the fixture, Accounting with id 10.
    ASSERT_TRUE(waitUntil([&] { return sheet->subcategoryChips()->chips().size() == 1; }));
    EXPECT_EQ(sheet->subcategoryChips()->chips().at(0)->id(), 10);

    // Dismissed: neither the filter nor the list change.
    QTest::keyClick(navigator->currentPage(), Qt::Key_Escape);
    EXPECT_TRUE(sheetClosed());
    // The dismissed draft never reached the filter, and the list sent no new request.
    EXPECT_EQ(filter(), CourseFilterState{});
    QCoreApplication::processEvents();
    EXPECT_EQ(courseQueries().size(), 1u);
}

// Choosing a category brings its subcategories in without moving the rows
// below: the Trending switch stays under the pointer, while the list loads
// and once it is in, in either language.
TEST_F(SearchScreenTest, TheSubcategoriesComeInWithoutMovingTheRowsBelow)
{
    SearchScreen *screen = open();
    FilterBottomSheet *sheet = openSheet(screen);
    ASSERT_NE(sheet, nullptr);
    QCoreApplication::processEvents();
    // The Trending row's top in sheet coordinates, so any shift of the rows below shows here.
    const auto trendingTop = [&] { return sheet->trendingRow()->mapTo(sheet, QPoint()).y(); };
    const int before = trendingTop();

    tapChip(sheet->categoryChips(), 3);
    QCoreApplication::processEvents();
    EXPECT_TRUE(sheet->subcategorySection()->isVisibleTo(sheet));
    EXPECT_EQ(trendingTop(), before) << "while the subcategories load";
    waitForSubcategories(sheet);
    QCoreApplication::processEvents();
    EXPECT_EQ(trendingTop(), before) << "once they are in";

    tapChip(sheet->categoryChips(), 3);
    QCoreApplication::processEvents();
    EXPECT_FALSE(sheet->subcategorySection()->isVisibleTo(sheet));
    EXPECT_EQ(trendingTop(), before) << "once they are gone";
}

// A chip chosen with the keyboard keeps the focus and its mark, though the
// list is made again, so the learner goes on from it to the subcategories.
TEST_F(SearchScreenTest, AChipChosenByTheKeyboardKeepsTheFocus)
{
    SearchScreen *screen = open();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    FilterBottomSheet *sheet = openSheet(screen);
    ASSERT_NE(sheet, nullptr);
    FilterChip *chip = sheet->categoryChips()->chips().at(0);
    const qint64 id = chip->id();
    chip->setFocus(Qt::TabFocusReason);
    // Space selects the focused chip as a click would.
    QTest::keyClick(chip, Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return selectedChip(sheet->categoryChips()) == id; }));
    // The chip list is made again on selection, so the chosen chip is read afresh at index 0.
    FilterChip *chosen = sheet->categoryChips()->chips().at(0);
    EXPECT_TRUE(chosen->hasFocus());
    EXPECT_EQ(navigator->keyboardFocus()->markedWidget(), chosen);
}

// Reopened after a dismissal, the sheet shows the filter in force, not the
// abandoned draft.
TEST_F(SearchScreenTest, ReopeningShowsTheFilterInForce)
{
    SearchScreen *screen = open();
    FilterBottomSheet *sheet = openSheet(screen);
    // Category 4 is applied and becomes the filter in force.
    tapChip(sheet->categoryChips(), 4);
    QTest::mouseClick(sheet->applyButton(), Qt::LeftButton);
    ASSERT_TRUE(sheetClosed());

    sheet = openSheet(screen);
    tapChip(sheet->categoryChips(), 3);
    QTest::mouseClick(sheet->trendingRow()->toggle(), Qt::LeftButton);
    // A click on the barrier above the sheet.
    QTest::mouseClick(navigator->currentPage(), Qt::LeftButton, {}, QPoint(10, 10));
    ASSERT_TRUE(sheetClosed());
    // The draft with category 3 and Trending was dropped; category 4 stays in force.
    EXPECT_EQ(filter(), (CourseFilterState{4, {}, {}, {}}));

    sheet = openSheet(screen);
    EXPECT_EQ(sheet->draft(), (CourseFilterState{4, {}, {}, {}}));
    EXPECT_EQ(selectedChip(sheet->categoryChips()), 4);
    EXPECT_FALSE(sheet->trendingRow()->toggle()->isChecked());
}

// The filter icon carries a dot while the filter in force is not empty: a
// filter kept from before the screen, each Apply, a draft that was never
// applied and Reset. The dot sits at the icon's top end corner.
TEST_F(SearchScreenTest, TheFilterButtonIsMarkedWhileAFilterIsInForce)
{
    // A filter set before the screen opens must mark the button from the start.
    h.container.notifier(courseFilterStateNotifierProvider).updateIsPopular(true);
    SearchScreen *screen = open();
    QToolButton *button = screen->searchBar()->filterButton();
    QWidget *mark = screen->searchBar()->filterMark();
    // isVisibleTo(button) tells whether the mark shows within the button, whatever the window's
    // state.
    const auto marked = [&] { return mark->isVisibleTo(button); };
    EXPECT_TRUE(marked());

    struct Row {
        const char *name;
        std::function<void(FilterBottomSheet *)> change;
        bool marked;
    };
    const auto apply = [](FilterBottomSheet *s) { QTest::mouseClick(s->applyButton(), Qt::LeftButton); };
    // The rows run in order on one filter: Reset clears the Popular set before opening, the next
    // row's dismissed draft leaves it empty, and later rows apply on top of it.
    const Row rows[] = {
        {"reset", [](FilterBottomSheet *s) { QTest::mouseClick(s->resetButton(), Qt::LeftButton); }, false},
        {"a draft dismissed",
         [&](FilterBottomSheet *s) {
             tapChip(s->categoryChips(), 3);
             QTest::keyClick(navigator->currentPage(), Qt::Key_Escape);
         },
         false},
        {"a category applied",
         [&](FilterBottomSheet *s) {
             tapChip(s->categoryChips(), 3);
             apply(s);
         },
         true},
        {"the category off, Trending on",
         [&](FilterBottomSheet *s) {
             // Tapping category 3 again deselects it, so only Trending is left in the applied
             // filter.
             tapChip(s->categoryChips(), 3);
             QTest::mouseClick(s->trendingRow()->toggle(), Qt::LeftButton);
             apply(s);
         },
         true},
        {"Trending off: nothing left",
         [&](FilterBottomSheet *s) {
             QTest::mouseClick(s->trendingRow()->toggle(), Qt::LeftButton);
             apply(s);
         },
         false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        FilterBottomSheet *sheet = openSheet(screen);
        ASSERT_NE(sheet, nullptr);
        row.change(sheet);
        ASSERT_TRUE(sheetClosed());
        EXPECT_EQ(marked(), row.marked);
        // The mark shows exactly when the filter in force differs from the empty state.
        EXPECT_EQ(filter() != CourseFilterState{}, row.marked);
        // The list must finish loading before the next row opens the sheet.
        ASSERT_TRUE(waitUntil([&] { return screen->list()->body() != Body::loading; }));
    }

    // Drawn in the primary colour, in the corner where the reading ends.
    h.container.notifier(courseFilterStateNotifierProvider).updateCategory(4);
    ASSERT_TRUE(marked());
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        SCOPED_TRACE(direction == Qt::RightToLeft ? "rtl" : "ltr");
        window.setLayoutDirection(direction);
        // Mark geometry is in button coordinates: its centre must be in the top third, and in the
        // right third for left to right or the left third for right to left.
        const QRect at = mark->geometry();
        EXPECT_LT(at.center().y(), button->height() / 3);
        if (direction == Qt::LeftToRight)
            EXPECT_GT(at.center().x(), button->width() * 2 / 3);
        else
            EXPECT_LT(at.center().x(), button->width() / 3);
        const QImage drawn = button->grab().toImage();
        // The pixel at the mark's centre must have the theme's primary colour.
        EXPECT_EQ(drawn.pixelColor(at.center()).rgb(), AppTheme::primary().rgb());
    }
    h.container.notifier(courseFilterStateNotifierProvider).reset();
    // Reset empties the filter, so the mark hides.
    EXPECT_FALSE(marked());
}

TEST_F(SearchScreenTest, ResetKeepsTheTextReloadsAndCloses)
{
    SearchScreen *screen = open();
    FilterBottomSheet *sheet = openSheet(screen);
    tapChip(sheet->categoryChips(), 3);
    QTest::mouseClick(sheet->popularRow()->toggle(), Qt::LeftButton);
    QTest::mouseClick(sheet->applyButton(), Qt::LeftButton);
    ASSERT_TRUE(sheetClosed());
    // Apply's page first: two requests in flight at once may reach the
    // server in either order.
    ASSERT_TRUE(waitUntil([&] { return courseQueries().size() == 2; }));
    QTest::keyClicks(screen->searchBar()->field(), QStringLiteral("calc"));
    // Exactly 500 ms of quiet sends the typed text along with the applied filter.
    clock->advance(std::chrono::milliseconds(500));
    ASSERT_TRUE(waitUntil([&] { return courseQueries().size() == 3; }));
    EXPECT_EQ(courseQueries().back(), "page=1&name=calc&category_id=3&is_popular=true");

    sheet = openSheet(screen);
    QTest::mouseClick(sheet->resetButton(), Qt::LeftButton);
    EXPECT_TRUE(sheetClosed());
    EXPECT_EQ(filter(), CourseFilterState{});
    // The request after the third carries the text alone: Reset cleared the filter but kept the
    // typed text.
    EXPECT_EQ(nextCourseQuery(3), "page=1&name=calc");
    EXPECT_EQ(screen->searchBar()->field()->text(), QStringLiteral("calc"));
}

// A search asked for before Apply and answered after it: only Apply's page
// is shown.
TEST_F(SearchScreenTest, AnOlderAnswerNeverReplacesApplysPage)
{
    // An empty name gives "first", any request with a category gives "applied", and the typed
    // search alone is held stalled as "stale".
    server.on("GET", kSearchCourses, [](const Request &r) {
        if (r.queryValue("name").value_or("").empty())
            return Reply::json(course_test::pageJson(json::array({course_test::courseJson("first")})).dump());
        if (r.queryValue("category_id"))
            return Reply::json(course_test::pageJson(json::array({course_test::courseJson("applied")})).dump());
        Reply stale = Reply::stalled(course_test::pageJson(json::array({course_test::courseJson("stale")})).dump());
        return stale;
    });
    // LogCapture collects the app's log lines, used below to see when the stalled search has been
    // answered.
    LogCapture log;
    SearchScreen *screen = open();
    QTest::keyClicks(screen->searchBar()->field(), QStringLiteral("algo"));
    clock->advance(std::chrono::milliseconds(500));
    // The typed search is now waiting on the server, unanswered.
    ASSERT_TRUE(waitUntil([&] { return server.stalledCount() == 1; }));

    FilterBottomSheet *sheet = openSheet(screen);
    tapChip(sheet->categoryChips(), 3);
    QTest::mouseClick(sheet->applyButton(), Qt::LeftButton);
    // Cast to the course list type so the shown items and their slugs can be read.
    auto *list = static_cast<PaginatedListWidget<std::shared_ptr<const Course>> *>(screen->list());
    const auto shows = [&](const char *slug) {
        return list->shownItems().size() == 1 && list->shownItems().at(0)->slug == QLatin1String(slug);
    };
    ASSERT_TRUE(waitUntil([&] { return shows("applied"); }));

    // The released search is the one request of the list still in flight:
    // its answer is the next the log shows.
    const std::size_t released = log.messages().size();
    server.releaseStalled();
    const auto staleAnswered = [&] {
        // Only log lines written after the release are scanned for the courses answer with status
        // 200.
        for (std::size_t i = released; i < log.messages().size(); ++i)
            if (log.messages()[i].text.startsWith(QStringLiteral("RESPONSE[200] => PATH: /api/v1/courses")))
                return true;
        return false;
    };
    ASSERT_TRUE(waitUntil(staleAnswered));
    // Any handler of the stale answer runs before the list is checked.
    QCoreApplication::processEvents();
    EXPECT_TRUE(shows("applied"));
}

// A category list that fails shows "No options available"; the rest of the
// sheet still works.
TEST_F(SearchScreenTest, AFailedCategoryListLeavesTheSheetUsable)
{
    // The categories fail; the courses and subcategories answers from the fixture still work.
    server.reply("GET", "/api/v1/categories", Reply::message("Server error", 500));
    SearchScreen *screen = open();
    QTest::mouseClick(screen->searchBar()->filterButton(), Qt::LeftButton);
    navigator->finishTransitions();
    auto *sheet = qobject_cast<FilterBottomSheet *>(qobject_cast<OverlayPage *>(navigator->currentPage())->content());
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(waitUntil([&] { return sheet->categoryChips()->showsNoOptions(); }));
    EXPECT_TRUE(sheet->categoryChips()->chips().isEmpty());
    QTest::mouseClick(sheet->trendingRow()->toggle(), Qt::LeftButton);
    QTest::mouseClick(sheet->applyButton(), Qt::LeftButton);
    // The first request after the opening one carries the Trending filter alone.
    EXPECT_EQ(nextCourseQuery(1), "page=1&name&is_trending=true");
}

// Dragged by the mouse the sheet keeps between 40 % and 92 % of the height;
// dragged well below, it closes without changing the filter.
TEST_F(SearchScreenTest, TheSheetIsDraggedWithinItsBoundsAndDownToClose)
{
    SearchScreen *screen = open();
    FilterBottomSheet *sheet = openSheet(screen);
    // The sheet opens at three quarters of the navigator's height.
    EXPECT_NEAR(sheet->heightFraction(), 0.75, 1e-9);
    EXPECT_NEAR(sheet->height(), 0.75 * navigator->height(), 1.0);
    tapChip(sheet->categoryChips(), 3);

    // The grip point is 6 pixels below the sheet's top, at its middle.
    const QPoint grip(sheet->width() / 2, 6);
    QTest::mousePress(sheet, Qt::LeftButton, {}, grip);
    // Dragging up 400 pixels would pass the upper bound, so the fraction stops at 0.92.
    QTest::mouseMove(sheet, grip + QPoint(0, -400));
    EXPECT_NEAR(sheet->heightFraction(), 0.92, 1e-9);
    QTest::mouseMove(sheet, grip + QPoint(0, 200));
    // Dragging 200 pixels down from the press point gives 0.75 minus 200 over the height; with the
    // 800 pixel navigator that is 0.5.
    EXPECT_NEAR(sheet->heightFraction(), 0.75 - 200.0 / navigator->height(), 1e-6);
    // 290 pixels down would give 0.75 minus 290 over 800, about 0.39, so the fraction stops at
    // 0.40.
    QTest::mouseMove(sheet, grip + QPoint(0, 290));
    EXPECT_NEAR(sheet->heightFraction(), 0.40, 1e-9);
    // Released at the lower bound, the sheet stays open at 40 percent.
    QTest::mouseRelease(sheet, Qt::LeftButton, {}, grip + QPoint(0, 290));
    QCoreApplication::processEvents();
    EXPECT_NEAR(sheet->height(), 0.40 * navigator->height(), 1.0);
    EXPECT_FALSE(sheetClosed());

    // From 0.40 a further 200 pixels down goes well below the bound, so the release closes the
    // sheet.
    QTest::mousePress(sheet, Qt::LeftButton, {}, grip);
    QTest::mouseMove(sheet, grip + QPoint(0, 200));
    QTest::mouseRelease(sheet, Qt::LeftButton, {}, grip + QPoint(0, 200));
    EXPECT_TRUE(sheetClosed());
    // The category tapped in the draft was never applied.
    EXPECT_EQ(filter(), CourseFilterState{});
}

// The filter in force stands under the search row as chips that name it:
// the category and the subcategory by name, the course types; a chip's
// button clears its part and searches again, and the last one gone takes
// the row with it. The chips follow the language and start at the reading
// start.
TEST_F(SearchScreenTest, ChipsNameTheFilterInForceAndEachClearsItsPart)
{
    // The filter is set before open, so the chips show from the start.
    CourseFilterStateNotifier &inForce = h.container.notifier(courseFilterStateNotifierProvider);
    inForce.updateCategory(3);
    inForce.updateSubcategory(8);
    inForce.updateIsTrending(true);
    SearchScreen *screen = open();
    ActiveFilterChips *chips = screen->filterChips();
    ASSERT_NE(chips, nullptr);
    using Part = ActiveFilterChip::Part;
    const auto textOf = [chips](Part part) {
        ActiveFilterChip *chip = chips->chip(part);
        return chip ? chip->text() : QStringLiteral("<none>");
    };
    // The chip names come from the category lists the screen loads, so the test waits for them.
    ASSERT_TRUE(waitUntil([&] { return textOf(Part::category) == "Sciences" && textOf(Part::subcategory) == "Physics"; }));
    EXPECT_TRUE(chips->isVisibleTo(screen));
    EXPECT_EQ(textOf(Part::trending), QStringLiteral("Trending"));
    EXPECT_EQ(textOf(Part::popular), QStringLiteral("<none>"));
    EXPECT_EQ(chips->chips().size(), 3);
    EXPECT_EQ(chips->chip(Part::trending)->removeButton()->toolTip(), QStringLiteral("Remove filter: Trending"));

    struct Step {
        Part part;
        std::string query;
        CourseFilterState left;
    };
    // The chips are removed in turn: the subcategory first, which keeps the category, then the
    // category, which leaves Trending alone.
    const Step steps[] = {
        {Part::subcategory, "page=1&name&category_id=3&is_trending=true", {3, std::nullopt, true, std::nullopt}},
        {Part::category, "page=1&name&is_trending=true", {std::nullopt, std::nullopt, true, std::nullopt}},
    };
    for (const Step &step : steps) {
        const std::size_t before = courseQueries().size();
        QTest::mouseClick(chips->chip(step.part)->removeButton(), Qt::LeftButton);
        EXPECT_EQ(nextCourseQuery(before), step.query);
        EXPECT_EQ(filter(), step.left);
        EXPECT_EQ(chips->chip(step.part), nullptr);
        ASSERT_TRUE(waitUntil([&] { return screen->list()->body() == Body::items; }));
    }

    // Arabic texts, a right to left window and an Arabic locale on the screen make the chips
    // retranslate and flow from the right.
    AppLocalizations::load(QStringLiteral("ar"));
    window.setLayoutDirection(Qt::RightToLeft);
    screen->setLocale(QLocale(QLocale::Arabic, QLocale::Egypt));
    QCoreApplication::processEvents();
    const AppLocalizations &arabic = AppLocalizations::of(QLocale(QLocale::Arabic));
    ActiveFilterChip *trending = chips->chip(Part::trending);
    ASSERT_NE(trending, nullptr);
    EXPECT_EQ(trending->text(), arabic.filterBottomSheetTrendingLabel());
    EXPECT_EQ(trending->removeButton()->toolTip(), arabic.searchScreenRemoveFilterLabel(arabic.filterBottomSheetTrendingLabel()));
    // The chip's right edge sits within 2 pixels of 16 pixels in from the row's right, the reading
    // start in Arabic.
    EXPECT_NEAR(trending->geometry().right(), chips->width() - 16, 2);

    const std::size_t before = courseQueries().size();
    QTest::mouseClick(trending->removeButton(), Qt::LeftButton);
    // With the last chip gone the query is back to its bare form and the chip row hides.
    EXPECT_EQ(nextCourseQuery(before), "page=1&name");
    EXPECT_EQ(filter(), CourseFilterState{});
    EXPECT_FALSE(chips->isVisibleTo(screen));
}

// An empty answer under a filter says that the filter is in force and offers
// to clear it; the button empties the filter and searches again, and the
// empty answer without a filter is the plain view with no button.
TEST_F(SearchScreenTest, AnEmptyAnswerUnderAFilterOffersToClearIt)
{
    // Every courses request gets an empty page, with or without a filter.
    server.reply("GET", kSearchCourses, Reply::json(course_test::pageJson(json::array()).dump()));
    h.container.notifier(courseFilterStateNotifierProvider).updateIsPopular(true);
    SearchScreen *screen = open();
    ASSERT_TRUE(waitUntil([&] { return screen->list()->body() == Body::empty; }));
    auto *filtered = qobject_cast<EmptySearchView *>(screen->list()->placeholderView());
    ASSERT_NE(filtered, nullptr);
    // Expected texts come from the catalogue for the screen's locale.
    const AppLocalizations &texts = AppLocalizations::of(screen->locale());
    EXPECT_EQ(filtered->titleText(), texts.searchScreenFilteredEmptyViewTitle());
    ASSERT_NE(filtered->clearButton(), nullptr);
    EXPECT_EQ(filtered->clearButton()->text(), QStringLiteral("Clear filter"));

    const std::size_t before = courseQueries().size();
    QTest::mouseClick(filtered->clearButton(), Qt::LeftButton);
    // The clear button empties the filter and sends the bare query.
    EXPECT_EQ(nextCourseQuery(before), "page=1&name");
    EXPECT_EQ(filter(), CourseFilterState{});
    ASSERT_TRUE(waitUntil([&] {
        auto *plain = qobject_cast<EmptySearchView *>(screen->list()->placeholderView());
        return screen->list()->body() == Body::empty && plain != nullptr && plain->clearButton() == nullptr;
    }));
    auto *plain = qobject_cast<EmptySearchView *>(screen->list()->placeholderView());
    EXPECT_EQ(plain->titleText(), QStringLiteral("No results found"));
    EXPECT_FALSE(screen->filterChips()->isVisibleTo(screen));

    // Both texts come from the catalogue in Arabic too.
    AppLocalizations::load(QStringLiteral("ar"));
    const AppLocalizations &arabic = AppLocalizations::of(QLocale(QLocale::Arabic));
    // The Arabic title and button label differ from the English ones, so both come from the
    // catalogue in either language.
    EXPECT_NE(arabic.searchScreenFilteredEmptyViewTitle(), texts.searchScreenFilteredEmptyViewTitle());
    EXPECT_NE(arabic.searchScreenClearFiltersButtonLabel(), texts.searchScreenClearFiltersButtonLabel());
}

} // namespace

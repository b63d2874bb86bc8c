/*
 * Drives the wishlist tab against a fixture server. Each test scripts the replies to the
 * favourites GET and the toggle POST. It then opens the screen as the only page of a navigator
 * with a snack-bar host and checks what the paginated list shows. The fixture signs in when it is
 * built, so a heart tap sends its toggle at once. open() waits until the list has left its loading
 * body before any test looks at it. The removal test holds the toggle answer back, so that the
 * loading dialog can be seen as a second navigator page before the answer is released and the list
 * reloads.
 */
#include <gtest/gtest.h>

#include <QTest>

#include "core/api/pagination/widgets/paginated_list_widget.h"
#include "core/components/favorite_button_component.h"
#include "core/routes/navigator.h"
#include "core/routes/snack_bar_host.h"
#include "core/widgets/app_app_bar.h"
#include "core/widgets/snack_bar_content.h"
#include "features/courses/presentation/widgets/course_card.h"
#include "features/wishlist/presentation/widgets/empty_wishlist_view.h"
#include "features/wishlist/presentation/wishlist_screen.h"
#include "generated/l10n/app_localizations.h"
#include "support/api_test_support.h"
#include "support/course_test_support.h"
#include "support/fixture_server.h"
#include "support/navigation_test_support.h"
#include "support/shown_block.h"
#include "support/wait_until.h"

using course_test::json;
using norvelanta::fixture::Reply;
using norvelanta::fixture::Server;
using norvelanta::test::shownBlock;
using norvelanta::test::waitUntil;

namespace {

// The list of favourites is fetched from the first path, and a heart tap posts the course's slug
// to the second.
constexpr const char *kWishlistFavorites = "/api/v1/favorites";
constexpr const char *kWishlistToggle = "/api/v1/favorites/toggle";

// Builds the JSON page that the favourites GET answers with: one course per slug, with the slug
// passed as both arguments to courseJson, and each course marked as a favourite so that its card's
// heart starts filled. An empty list gives an empty page.
std::string favouritesPage(std::initializer_list<const char *> slugs)
{
    json items = json::array();
    for (const char *slug : slugs) {
        json course = course_test::courseJson(slug, slug);
        course["is_favorite"] = true;
        items.push_back(course);
    }
    return course_test::pageJson(items).dump();
}

// The tab as the first page of a navigator with the snack-bar host, signed
// in, so that the heart's action runs at once.
class WishlistScreenTest : public ::testing::Test {
protected:
    // The English texts are loaded before any widget is built, and the session is signed in, so
    // the favourite toggle needs no sign-in step.
    WishlistScreenTest()
    {
        AppLocalizations::load(QStringLiteral("en"));
        h.session().signIn(QStringLiteral("token-1"));
    }
    // The navigator, with its pages, is deleted first, and flushDeletes then runs the pending
    // deletions while the harness and the server are still members of the fixture.
    ~WishlistScreenTest() override
    {
        delete navigator;
        flushDeletes();
    }

    // Builds a 420x800 window with a navigator whose only route, /wishlist, is also its initial
    // page, and puts a snack-bar host on the fake clock over it. The navigator is sized by hand to
    // the window. After the list's body stops being loading, one more event pass lets the first
    // page settle. A null screen fails the EXPECT and is still returned.
    WishlistScreen *open()
    {
        window.resize(420, 800);
        navigator = new Navigator(h.container, {screenRoute<WishlistScreen>(QStringLiteral("/wishlist"))},
                                  QStringLiteral("/wishlist"), &window);
        navigator->resize(window.size());
        host = new SnackBarHost(&window, clock);
        window.show();
        auto *screen = qobject_cast<WishlistScreen *>(navigator->currentPage());
        EXPECT_NE(screen, nullptr);
        EXPECT_TRUE(waitUntil([&] { return screen->list()->body() != PaginatedListWidgetBase::Body::loading; }));
        QCoreApplication::processEvents();
        return screen;
    }
    // Found with findChildren under the list, so the count follows whatever page the list last
    // built.
    static QList<CourseCard *> cards(WishlistScreen *screen) { return screen->list()->findChildren<CourseCard *>(); }
    // True only when the list's placeholder is an EmptyWishlistView; a missing placeholder or one
    // of another kind gives false.
    static bool showsEmptyView(WishlistScreen *screen)
    {
        return qobject_cast<EmptyWishlistView *>(screen->list()->placeholderView()) != nullptr;
    }
    // The loading dialog is a navigator page of its own. Once transitions finish, a count of two
    // means the dialog covers the wishlist, and one means it has gone.
    bool loadingDialogShown()
    {
        navigator->finishTransitions();
        return navigator->pageCount() == 2;
    }

    // Declared first, so it is built before the harness that takes it and is destroyed after it.
    Server server;
    api_test::Harness h{server};
    // Handed to the snack-bar host in open().
    std::shared_ptr<state::FakeClock> clock = std::make_shared<state::FakeClock>();
    QWidget window;
    // Both are children of the window. Only the navigator is deleted by hand, in the destructor.
    Navigator *navigator = nullptr;
    SnackBarHost *host = nullptr;
};

// An empty first page ends on the placeholder. The app bar shows no back button because the tab is
// the navigator's first page, and the search bar stays hidden.
TEST_F(WishlistScreenTest, AnEmptyPageShowsTheEmptyWishlistView)
{
    server.reply("GET", kWishlistFavorites, Reply::json(course_test::pageJson(json::array()).dump()));
    WishlistScreen *screen = open();
    EXPECT_TRUE(showsEmptyView(screen));
    EXPECT_FALSE(screen->appBar()->backShown());
    EXPECT_FALSE(screen->list()->searchBar()->isVisible());
}

// The empty view sits in the middle of the room under the app bar, at any
// window size and in both directions.
TEST_F(WishlistScreenTest, TheEmptyViewSitsInTheMiddleOfTheScreen)
{
    server.reply("GET", kWishlistFavorites, Reply::json(course_test::pageJson(json::array()).dump()));
    WishlistScreen *screen = open();
    ASSERT_TRUE(showsEmptyView(screen));
    QWidget *view = screen->list()->placeholderView();
    // Three sizes in each direction. The window and the navigator are resized together, since
    // open() sizes the navigator by hand rather than through a layout.
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        window.setLayoutDirection(direction);
        for (const QSize size : {QSize(1280, 720), QSize(900, 600), QSize(1920, 1000)}) {
            SCOPED_TRACE(::testing::Message() << (direction == Qt::RightToLeft ? "rtl " : "ltr ") << size.width() << "x"
                                              << size.height());
            window.resize(size);
            navigator->resize(size);
            // Posted layout requests are sent before the geometry is read, so that the places
            // reflect the new size.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            QCoreApplication::processEvents();
            // The body is the part of the screen below the app bar. For example, if the screen
            // were 720 high and the app bar ended at y 63, top would be 64 and the body would run
            // from 64 to 719, with its centre at y 391.
            const int top = screen->appBar()->geometry().bottom() + 1;
            const QRect body(0, top, screen->width(), screen->height() - top);
            // shownBlock gives the visible block of the view in the screen's coordinates. It must
            // lie wholly in the body and be centred within 4 px across and 6 px down.
            const QRect block = shownBlock(view, screen);
            ASSERT_FALSE(block.isEmpty());
            EXPECT_TRUE(body.contains(block));
            EXPECT_NEAR(block.center().x(), body.center().x(), 4);
            EXPECT_NEAR(block.center().y(), body.center().y(), 6);
        }
    }
}

// The heart takes the course off: the loading dialog covers the screen
// while the toggle runs, then the list reloads into the empty view. A tap
// beside the heart opens the course.
TEST_F(WishlistScreenTest, RemovingTheOnlyCourseShowsTheDialogThenTheEmptyView)
{
    // Two queued GET replies: the first load shows one course, and the reload after the removal
    // gets an empty page.
    server.replyQueue("GET", kWishlistFavorites,
                      {Reply::json(favouritesPage({"calculus-1"})), Reply::json(course_test::pageJson(json::array()).dump())});
    // A stalled reply is held until releaseStalled, which keeps the toggle running long enough for
    // the dialog to be checked.
    server.reply("POST", kWishlistToggle, Reply::stalled(R"({"success":true,"message":"Removed"})"));
    WishlistScreen *screen = open();
    ASSERT_EQ(cards(screen).size(), 1);
    CourseCard *card = cards(screen).at(0);
    ASSERT_NE(card->favoriteButton(), nullptr);
    EXPECT_TRUE(card->favoriteButton()->isFavorite());

    // The click at (4, 4) lands in the card's corner, away from the heart. It opens the course,
    // giving exactly one push to /course_details carrying the slug.
    QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(4, 4));
    const auto pushes = h.router->pushes();
    ASSERT_EQ(pushes.size(), 1u);
    EXPECT_EQ(pushes[0].target, "/course_details");
    EXPECT_EQ(*pushes[0].valueAs<QString>(), QStringLiteral("calculus-1"));

    // The heart tap must send only the slug in its body and must not push another route. The
    // dialog is checked once the server holds the stalled request.
    QTest::mouseClick(card->favoriteButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return server.stalledCount() == 1; }));
    EXPECT_TRUE(loadingDialogShown());
    EXPECT_EQ(server.lastRequest()->body, R"({"course_slug":"calculus-1"})");
    EXPECT_EQ(h.router->pushes().size(), 1u);

    // Once the answer is released the toggle completes, and the reload takes the second queued
    // reply, so the empty view appears and the dialog page is gone.
    server.releaseStalled();
    ASSERT_TRUE(waitUntil([&] { return showsEmptyView(screen); }));
    EXPECT_FALSE(loadingDialogShown());
}

// A removal that fails shows its message and the list reloads, so the
// course stays with its heart filled again.
TEST_F(WishlistScreenTest, AFailedRemovalKeepsTheCourse)
{
    // A single GET reply serves every load, so the reload after the failure brings back the same
    // two courses.
    server.reply("GET", kWishlistFavorites, Reply::json(favouritesPage({"calculus-1", "linear-algebra"})));
    // A dropped reply makes the toggle fail.
    server.reply("POST", kWishlistToggle, Reply::dropped());
    WishlistScreen *screen = open();
    ASSERT_EQ(cards(screen).size(), 2);
    QTest::mouseClick(cards(screen).at(0)->favoriteButton(), Qt::LeftButton);
    // The failure reaches the snack-bar host as a SnackBarContent with a non-empty text.
    ASSERT_TRUE(waitUntil([&] { return host->currentQueuedMessage() != nullptr; }));
    auto *snack = qobject_cast<SnackBarContent *>(host->currentQueuedMessage());
    ASSERT_NE(snack, nullptr);
    EXPECT_FALSE(snack->text().isEmpty());
    // Waits for the reload: the list is back on its items with both cards, and the first card's
    // heart is filled again.
    ASSERT_TRUE(waitUntil([&] {
        return screen->list()->body() == PaginatedListWidgetBase::Body::items && cards(screen).size() == 2 &&
               cards(screen).at(0)->favoriteButton()->isFavorite();
    }));
    EXPECT_EQ(cards(screen).at(0)->course()->slug, QStringLiteral("calculus-1"));
    EXPECT_FALSE(loadingDialogShown());
}

} // namespace

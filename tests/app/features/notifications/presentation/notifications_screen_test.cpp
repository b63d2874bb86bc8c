/*
 * Drives the notifications screen and the unread badge as real widgets against a fixture server
 * and the harness's recording router. `open` builds and shows a fresh screen, waits until the list
 * leaves its loading body, then flushes events so item widgets exist. `items` and `dots` read the
 * shown NotificationItem children. Tests set server replies before `open`, click with QTest, then
 * check the button, the unread dots, the routes pushed and that no extra requests were sent.
 */
#include <gtest/gtest.h>

#include <QTest>

#include "core/api/pagination/widgets/paginated_list_widget.h"
#include "core/widgets/app_buttons.h"
#include "features/notifications/presentation/notifications_screen.h"
#include "features/notifications/presentation/unread_notifications_count_provider.h"
#include "features/notifications/presentation/widgets/empty_notifications_view.h"
#include "features/notifications/presentation/widgets/notification_item.h"
#include "features/notifications/presentation/widgets/unread_notifications_badge.h"
#include "generated/l10n/app_localizations.h"
#include "support/api_test_support.h"
#include "support/fixture_server.h"
#include "support/text_recorder.h"
#include "support/wait_until.h"

using nlohmann::ordered_json;
using norvelanta::fixture::Reply;
using norvelanta::fixture::Server;
using norvelanta::test::waitUntil;
using Call = norvelanta::test::RecordingRouter::Call;

namespace {

constexpr const char *kNotifScreenList = "/api/v1/notifications";
constexpr const char *kNotifScreenCount = "/api/v1/notifications/unread/count";

// Builds one item in the server's shape. The title carries markup so a test can check it is shown
// as plain text.
ordered_json notifItem(const char *id, bool read, ordered_json data)
{
    return {{"id", id},     {"title", "<b>Title</b>"}, {"body", "Body"}, {"is_read", read},
            {"data", data}, {"created_at", "2026-12-01T10:00:00Z"}};
}

// A single page (current and last page both 1) whatever the number of items; total is fixed at 5.
std::string notifScreenPage(ordered_json items)
{
    const ordered_json page = {
        {"data", std::move(items)}, {"meta", {{"current_page", 1}, {"last_page", 1}, {"per_page", 10}, {"total", 5}}}};
    return page.dump();
}

class NotificationsScreenTest : public ::testing::Test {
protected:
    NotificationsScreenTest()
    {
        // English texts are loaded because a test compares the button's label with the English
        // words.
        AppLocalizations::load(QStringLiteral("en"));
        h.session().signIn(QStringLiteral("tok"));
    }

    NotificationsScreen *open()
    {
        // This replaces any earlier screen, so a test can open again after changing language.
        screen = std::make_unique<NotificationsScreen>(h.container);
        screen->resize(420, 900);
        screen->show();
        // EXPECT is used instead of ASSERT because gtest's ASSERT cannot return from a function
        // that returns a pointer. A timeout is recorded and the test goes on.
        EXPECT_TRUE(waitUntil([&] { return screen->list()->body() != PaginatedListWidgetBase::Body::loading; }));
        // Flushes queued events so widgets made for the new body exist before the caller looks for
        // them.
        QCoreApplication::processEvents();
        return screen.get();
    }
    // Tests index this list in the order the items were served.
    QList<NotificationItem *> items() const { return screen->list()->findChildren<NotificationItem *>(); }
    // Counts the items that show the unread dot.
    int dots() const
    {
        int n = 0;
        for (NotificationItem *item : items())
            n += item->showsUnreadDot() ? 1 : 0;
        return n;
    }

    Server server;
    api_test::Harness h{server};
    // Declared last, so the screen is destroyed before the harness and server it uses.
    std::unique_ptr<NotificationsScreen> screen;
};

TEST_F(NotificationsScreenTest, TheBadgeShowsTheCountUpToNinetyNine)
{
    // Each case pairs a server count with the badge label: 0 shows nothing, up to 99 shows the
    // number, and anything above shows "+99".
    const std::pair<int, const char *> cases[] = {{0, ""}, {7, "7"}, {99, "99"}, {100, "+99"}, {250, "+99"}};
    UnreadNotificationsBadge badge(h.container);
    int round = 0;
    for (const auto &[count, label] : cases) {
        SCOPED_TRACE(count);
        server.reply("GET", kNotifScreenCount, Reply::json(ordered_json{{"data", {{"count", count}}}}.dump()));
        // A new token each round makes the count provider ask again; the same token would keep the
        // earlier count.
        h.session().signIn(QStringLiteral("tok-%1").arg(++round));
        ASSERT_TRUE(waitUntil([&] { return h.container.read(unreadNotificationsCountProvider).isData(); }));
        EXPECT_EQ(badge.shownLabel(), QString::fromLatin1(label));
    }
    // Signed out: nothing shows and nothing is asked.
    const std::size_t asked = server.requestCount();
    // Signed out, the provider still settles on data, but the badge is empty and the request total
    // does not grow.
    h.session().setStateForTest(SessionState{});
    ASSERT_TRUE(waitUntil([&] { return h.container.read(unreadNotificationsCountProvider).isData(); }));
    EXPECT_EQ(badge.shownLabel(), QString());
    EXPECT_EQ(server.requestCount(), asked);
}

TEST_F(NotificationsScreenTest, TheButtonFollowsTheUnreadItemsAndMarksThemAll)
{
    server.reply("GET", kNotifScreenList,
                 Reply::json(notifScreenPage({notifItem("a", false, nullptr), notifItem("b", true, nullptr)})));
    // A count of 1 matches the single unread item, `a`.
    server.reply("GET", kNotifScreenCount, Reply::json(R"({"data":{"count":1}})"));
    open();
    ASSERT_EQ(items().size(), 2);
    // Only `a` is unread.
    EXPECT_EQ(dots(), 1);
    // Server text is plain.
    EXPECT_EQ(items()[0]->findChild<QLabel *>(QStringLiteral("notificationTitle"))->textFormat(), Qt::PlainText);
    EXPECT_TRUE(screen->markAllButton()->isEnabled());
    EXPECT_EQ(screen->markAllButton()->text(), QStringLiteral("Mark all as read"));

    // The PUT fails. After a short wait the dot remains and the button stays enabled for another
    // try.
    server.reply("PUT", "/api/v1/notifications/read-all", Reply::message("boom", 500));
    QTest::mouseClick(screen->markAllButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return server.lastRequest()->method == "PUT"; }));
    QTest::qWait(50);
    EXPECT_EQ(dots(), 1);
    EXPECT_TRUE(screen->markAllButton()->isEnabled());

    server.reply("PUT", "/api/v1/notifications/read-all", Reply::message("ok"));
    QTest::mouseClick(screen->markAllButton(), Qt::LeftButton);
    // The button turning disabled shows the successful PUT reached the screen. Both items stay
    // listed and neither shows a dot.
    ASSERT_TRUE(waitUntil([&] { return !screen->markAllButton()->isEnabled(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(items().size(), 2);
    EXPECT_EQ(dots(), 0);
}

TEST_F(NotificationsScreenTest, AnEmptyListShowsTheEmptyViewAndADisabledButton)
{
    // An empty page puts the empty view in the list's placeholder and leaves nothing to mark.
    server.reply("GET", kNotifScreenList, Reply::json(notifScreenPage(ordered_json::array())));
    open();
    EXPECT_NE(qobject_cast<EmptyNotificationsView *>(screen->list()->placeholderView()), nullptr);
    EXPECT_FALSE(screen->markAllButton()->isEnabled());
}

TEST_F(NotificationsScreenTest, ATapLeadsOnByItsDataAndMarksNothing)
{
    struct Case {
        const char *name;
        ordered_json data;
        std::vector<QString> pushes;
        QString slug;
    };
    // No data, or a course without a slug, leads nowhere. A course with a slug pushes course
    // details with the slug as its value. Assignment and unknown types push the notifications
    // route.
    const Case cases[] = {
        {"no data", nullptr, {}, {}},
        {"a course with a slug", {{"type", "course"}, {"slug", "calculus-1"}}, {"/course_details"}, "calculus-1"},
        {"a course without a slug", {{"type", "course"}, {"slug", nullptr}}, {}, {}},
        {"an assignment", {{"type", "assignment"}}, {"/notifications"}, {}},
        {"an unknown type", {{"type", "live_session"}}, {"/notifications"}, {}},
    };
    ordered_json list = ordered_json::array();
    for (const Case &c : cases)
        list.push_back(notifItem(c.name, false, c.data));
    server.reply("GET", kNotifScreenList, Reply::json(notifScreenPage(list)));
    open();
    ASSERT_EQ(items().size(), static_cast<qsizetype>(std::size(cases)));
    const std::size_t asked = server.requestCount();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        // Pushes are read from this index on, so each tap is judged only by what it pushed.
        const std::size_t before = h.router->pushes().size();
        // Clicked just inside the item's top-left corner.
        QTest::mouseClick(items()[static_cast<qsizetype>(i)], Qt::LeftButton, {}, QPoint(6, 6));
        const auto pushes = h.router->pushes();
        std::vector<QString> targets;
        for (std::size_t p = before; p < pushes.size(); ++p)
            targets.push_back(pushes[p].target);
        EXPECT_EQ(targets, cases[i].pushes);
        if (!cases[i].slug.isEmpty()) {
            // The slug travels with the push as its value.
            EXPECT_EQ(*pushes.back().valueAs<QString>(), cases[i].slug);
        }
    }
    QCoreApplication::processEvents();
    // Every item still shows its dot and no request went out, so tapping marks nothing as read.
    EXPECT_EQ(dots(), static_cast<int>(std::size(cases)));
    EXPECT_EQ(server.requestCount(), asked);
}

// "Mark all as read" keeps the screen's side margin from the window's edge,
// at the end of the bar in either language.
TEST_F(NotificationsScreenTest, MarkAllKeepsTheScreensMarginInEitherLanguage)
{
    server.reply("GET", kNotifScreenList, Reply::json(notifScreenPage({notifItem("a", false, nullptr)})));
    server.reply("GET", kNotifScreenCount, Reply::json(R"({"data":{"count":1}})"));
    // The same list is used in both languages, and `open` rebuilds the screen after each language
    // load.
    for (const char *code : {"en", "ar"}) {
        SCOPED_TRACE(code);
        const bool arabic = QLatin1String(code) == QLatin1String("ar");
        AppLocalizations::load(QString::fromLatin1(code));
        open();
        screen->setLocale(QLocale(QString::fromLatin1(code)));
        screen->setLayoutDirection(arabic ? Qt::RightToLeft : Qt::LeftToRight);
        QCoreApplication::processEvents();
        AppTextButton *button = screen->markAllButton();
        // Records where text is drawn on the rendered button. The test uses `extent` first and
        // second as the left and right x of that text.
        TextRecorder recorder(button->size());
        button->render(&recorder);
        ASSERT_TRUE(recorder.extent());
        const qreal x = button->mapTo(screen.get(), QPoint()).x();
        if (arabic) {
            // Right to left, the text's left edge sits 16 px from the screen's left edge, give or
            // take 1.5.
            EXPECT_NEAR(x + recorder.extent()->first, 16, 1.5);
        } else {
            // Left to right, the gap from the text's right edge to the screen's right edge is 16
            // px.
            EXPECT_NEAR(screen->width() - (x + recorder.extent()->second), 16, 1.5);
        }
    }
    // Restores English for the tests that follow.
    AppLocalizations::load(QStringLiteral("en"));
}

} // namespace

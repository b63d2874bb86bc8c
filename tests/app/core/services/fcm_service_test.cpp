/*
 * Drives FCMService through a container that swaps in three things: a recording router, a local
 * notifications service on a bus that cannot connect, and a test messaging platform whose counts
 * and callbacks the tests inspect. Without a platform override, the start fails and is only
 * logged. Results are read from the router's pushes and from how many log lines in the app's
 * category begin with a given text. For that reason, tests open a LogCapture before the steps they
 * count.
 */
#include <gtest/gtest.h>

#include <memory>

#include <QDBusConnection>

#include "core/routes/app_router.h"
#include "core/services/fcm_service.h"
#include "core/services/local_notifications_service.h"
#include "services_test_support.h"
#include "state/container.h"
#include "support/log_capture.h"
#include "support/recording_router.h"
#include "support/run_task.h"

using norvelanta::test::RecordingRouter;

namespace {

using norvelanta::test::runTask;

// Counts captured messages in the norvelanta category whose text starts with start. Each bool adds
// 0 or 1.
int logged(const LogCapture &log, const QString &start) {
    int n = 0;
    for (const auto &m : log.messages())
        n += m.category == QLatin1String("norvelanta") && m.text.startsWith(start);
    return n;
}

class FCMServiceTest : public ::testing::Test {
protected:
    // No bus: a toast that is asked for fails and is logged.
    std::shared_ptr<LocalNotificationsService> notifications =
        std::make_shared<LocalNotificationsService>(QDBusConnection(QStringLiteral("no-bus")));
    std::shared_ptr<RecordingRouter> router = std::make_shared<RecordingRouter>();

    // Builds a fresh container for each test, sharing the fixture's router and notifications
    // service so the test can inspect them after the service acts.
    std::unique_ptr<state::Container> container(std::shared_ptr<MessagingPlatform> platform) {
        return std::make_unique<state::Container>(
            std::vector<state::Override>{appRouterProvider.overrideWithValue(router),
                                         messagingPlatformProvider.overrideWithValue(std::move(platform)),
                                         localNotificationsServiceProvider.overrideWithValue(notifications)});
    }
};

TEST_F(FCMServiceTest, OnTheDesktopTheStartEndsAtThePermissionRequest) {
    LogCapture log;
    // No messaging platform override here. The test expects the start to fail once, logged, before
    // any authorization status is logged.
    state::Container c({appRouterProvider.overrideWithValue(router),
                        localNotificationsServiceProvider.overrideWithValue(notifications)});
    std::shared_ptr<FCMService> service = c.read(fcmServiceProvider);
    runTask(service->initialize());
    EXPECT_TRUE(service->initialized());
    EXPECT_EQ(logged(log, QStringLiteral("FCM initialization failed")), 1);
    EXPECT_EQ(logged(log, QStringLiteral("FCM Authorization status")), 0);
    EXPECT_FALSE(notifications->hasOnNotificationTap());
    EXPECT_FALSE(service->hasPendingMessage());

    // Not retried.
    runTask(service->initialize());
    EXPECT_EQ(logged(log, QStringLiteral("FCM initialization failed")), 1);

    // After the failed start there is no token and no held message, so handling gives no push.
    EXPECT_EQ(runTask(service->getToken()), std::nullopt);
    service->handlePendingMessage();
    EXPECT_TRUE(router->pushes().empty());
}

TEST_F(FCMServiceTest, SetsUpOnceAndHandlesTheLaunchMessageOnce) {
    auto platform = std::make_shared<TestMessagingPlatform>();
    // The message the app was launched from, carrying course data.
    platform->initialMessage = pushMessage({{"type", "course"}, {"slug", "intro"}});
    platform->token = QStringLiteral("tok-1");
    auto c = container(platform);
    std::shared_ptr<FCMService> service = c->read(fcmServiceProvider);

    runTask(service->initialize());
    // A second initialize registers nothing more: one permission request and one listener of each
    // kind.
    runTask(service->initialize());
    EXPECT_EQ(platform->permissionRequests, 1);
    EXPECT_EQ(platform->foreground.size(), 1u);
    EXPECT_EQ(platform->background.size(), 1u);
    EXPECT_EQ(platform->opened.size(), 1u);
    EXPECT_TRUE(notifications->hasOnNotificationTap());
    EXPECT_EQ(runTask(service->getToken()), QStringLiteral("tok-1"));

    // Held until the main screen asks.
    EXPECT_TRUE(router->pushes().empty());
    service->handlePendingMessage();
    // Called twice on purpose: the first call uses up the held message, so only one push follows.
    service->handlePendingMessage();
    EXPECT_EQ(router->onlyPush(), std::pair(QStringLiteral("/course_details"), QStringLiteral("intro")));
}

TEST_F(FCMServiceTest, OpenedMessagesNavigateUnlessTheirDataIsEmpty) {
    auto platform = std::make_shared<TestMessagingPlatform>();
    auto c = container(platform);
    std::shared_ptr<FCMService> service = c->read(fcmServiceProvider);
    runTask(service->initialize());

    // An opened message with no data is ignored. One of type payment goes to the notifications
    // screen with no argument.
    platform->deliverOpened(pushMessage({}));
    EXPECT_TRUE(router->pushes().empty());
    platform->deliverOpened(pushMessage({{"type", "payment"}}));
    EXPECT_EQ(router->onlyPush(), std::pair(QStringLiteral("/notifications"), QString()));
}

TEST_F(FCMServiceTest, OnlyAForegroundMessageWithAndroidOptionsAsksForAToast) {
    auto platform = std::make_shared<TestMessagingPlatform>();
    auto c = container(platform);
    runTask(c->read(fcmServiceProvider)->initialize());
    // The capture starts after initialize, so only the deliveries are counted.
    LogCapture log;

    platform->deliverForeground(pushMessage({{"type", "course"}}));
    // Neither a data-only message nor one whose notification has its last flag false asks for a
    // toast. Both are logged as received with no failure.
    platform->deliverForeground(pushMessage({{"type", "course"}}, PushMessage::Notification{"T", "B", false}));
    EXPECT_EQ(logged(log, QStringLiteral("Received foreground message: m-1")), 2);
    EXPECT_EQ(logged(log, QStringLiteral("Failed to show notification")), 0);

    // With the flag true a toast is asked for. With no bus it fails, and the failure is logged
    // once. No message navigates.
    platform->deliverForeground(pushMessage({{"type", "course"}}, PushMessage::Notification{"T", "B", true}));
    EXPECT_EQ(logged(log, QStringLiteral("Failed to show notification")), 1);
    EXPECT_TRUE(router->pushes().empty());
}

struct PayloadCase {
    const char *name;
    const char *payload;
    bool parseFailure;
    const char *route; // empty: no navigation
    const char *slug;  // the text the route is pushed with, "" for none
};

// Gives each parameter its name in gtest's output instead of a dump of the struct.
void PrintTo(const PayloadCase &c, std::ostream *os) {
    *os << c.name;
}

class NotificationPayloadTest : public FCMServiceTest, public ::testing::WithParamInterface<PayloadCase> {};

TEST_P(NotificationPayloadTest, ATapNavigatesForAnObjectOnly) {
    const PayloadCase &p = GetParam();
    auto platform = std::make_shared<TestMessagingPlatform>();
    auto c = container(platform);
    runTask(c->read(fcmServiceProvider)->initialize());
    LogCapture log;

    // The payload goes straight to the notifications service's response handler, as a tap on a
    // shown notification would send it.
    notifications->_onNotificationResponse(QString::fromUtf8(p.payload));
    EXPECT_EQ(logged(log, QStringLiteral("Failed to parse notification payload: ")), p.parseFailure ? 1 : 0);
    if (QString::fromUtf8(p.route).isEmpty()) {
        EXPECT_TRUE(router->pushes().empty());
    } else {
        ASSERT_EQ(router->pushes().size(), 1u);
        const RecordingRouter::Navigation push = router->pushes().front();
        EXPECT_EQ(push.target, QString::fromUtf8(p.route));
        const QString *slug = push.valueAs<QString>();
        // A push made without a QString value compares as an empty slug.
        EXPECT_EQ(slug != nullptr ? *slug : QString(), QString::fromUtf8(p.slug));
    }
}

// Objects navigate by their type. An empty object or an empty payload does nothing and logs no
// error, while an array or non-JSON text is logged as a parse failure.
INSTANTIATE_TEST_SUITE_P(
    Payloads, NotificationPayloadTest,
    ::testing::Values(PayloadCase{"Course", R"({"type":"course","slug":"a"})", false, "/course_details", "a"},
                      PayloadCase{"Discussion", R"({"type":"discussion"})", false, "/notifications", ""},
                      PayloadCase{"EmptyObject", "{}", false, "", ""}, PayloadCase{"Empty", "", false, "", ""},
                      PayloadCase{"Array", R"([{"type":"course"}])", true, "", ""},
                      PayloadCase{"NotJson", "type=course", true, "", ""}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace

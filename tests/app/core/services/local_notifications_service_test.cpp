/*
 * Tests the local notifications service against a fake freedesktop notification server exported on
 * a second session-bus connection. The fixture registers the fake, then initializes the
 * notifications service and the push messaging service inside a state container. The container
 * serves the fixture's own router, messaging platform and notifications service. A foreground push
 * message leads to a Notify call on the fake. Signals sent from the fake's connection, or from a
 * foreign one, then stand in for clicks and closes. Two more tests run with no server and with no
 * session bus, and check the single logged failure.
 */
#include <gtest/gtest.h>

#include <memory>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QTest>

#include "core/routes/app_router.h"
#include "core/services/device_services_config.h"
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

// The well-known name and object path the service calls; the fake server claims both on the peer
// connection.
const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");

// The notification server of the test: records what it is asked to show.
class NotificationServer : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    // The arguments of one Notify call, in order, so tests can inspect exactly what the service
    // sent.
    struct Shown {
        QString appName;
        uint replacesId;
        QString icon, summary, body;
        QStringList actions;
        QVariantMap hints;
        int timeout;
    };

    QList<Shown> shown;
    // What GetCapabilities answers; a test appends body-markup to see the service escape the body.
    QStringList capabilities{QStringLiteral("actions"), QStringLiteral("body")};

public slots:
    QStringList GetCapabilities() { return capabilities; }
    uint Notify(const QString &appName, uint replacesId, const QString &icon, const QString &summary,
                const QString &body, const QStringList &actions, const QVariantMap &hints, int timeout) {
        shown.append({appName, replacesId, icon, summary, body, actions, hints, timeout});
        // Ids start at 41 and rise by one per call. show() applies the same formula to learn the
        // id the service was given.
        return 40 + static_cast<uint>(shown.size());
    }
    void CloseNotification(uint) {}
};

// Sends a server signal from `bus`, then makes sure the bus has routed it
// before anything sent later by another connection.
void emitSignal(QDBusConnection bus, const QString &name, const QVariantList &arguments) {
    QDBusMessage message = QDBusMessage::createSignal(kPath, kService, name);
    message.setArguments(arguments);
    ASSERT_TRUE(bus.send(message));
    (void)bus.interface()->serviceOwner(QStringLiteral("org.freedesktop.DBus"));
}

class NotificationsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(QDBusConnection::sessionBus().isConnected()) << "run under dbus-run-session";
        ASSERT_TRUE(peer.isConnected());
        // ExportAllSlots makes the public slots the D-Bus methods of the interface named in
        // Q_CLASSINFO.
        ASSERT_TRUE(peer.registerObject(kPath, &server, QDBusConnection::ExportAllSlots));
        ASSERT_TRUE(peer.registerService(kService));
        // As at start: the notifications first, then the push messages.
        runTask(notifications->initialize());
        ASSERT_TRUE(notifications->initialized());
        runTask(c->read(fcmServiceProvider)->initialize());
    }
    void TearDown() override {
        peer.unregisterService(kService);
        peer.unregisterObject(kPath);
        // Named connections stay registered with Qt until disconnected by name; dropping them here
        // gives the next test fresh ones.
        QDBusConnection::disconnectFromBus(QStringLiteral("peer"));
        QDBusConnection::disconnectFromBus(QStringLiteral("foreign"));
    }

    // Shows one notification for a course through a foreground message and
    // returns the server's id for it.
    uint show(const QString &title, const QString &body) {
        // Counted before delivery so the check below sees exactly one new Notify call.
        const qsizetype before = server.shown.size();
        platform->deliverForeground(
            pushMessage({{"type", "course"}, {"slug", "intro"}}, PushMessage::Notification{title, body, true}));
        // Waiting on the service's own open count shows it has recorded the id returned by Notify
        // before any signal refers to that id.
        const std::size_t open = notifications->openNotificationCount();
        EXPECT_TRUE(QTest::qWaitFor([&] { return notifications->openNotificationCount() > open; }, 30000));
        EXPECT_EQ(server.shown.size(), before + 1);
        // Same formula as Notify: with one notification shown, the id is 41.
        return 40 + static_cast<uint>(server.shown.size());
    }

    NotificationServer server;
    QDBusConnection peer = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("peer"));
    // A second connection on the same bus. Signals from it do not come from the server's name
    // owner, and the service must ignore them.
    QDBusConnection foreign = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("foreign"));
    std::shared_ptr<RecordingRouter> router = std::make_shared<RecordingRouter>();
    std::shared_ptr<TestMessagingPlatform> platform = std::make_shared<TestMessagingPlatform>();
    std::shared_ptr<LocalNotificationsService> notifications = std::make_shared<LocalNotificationsService>();
    // Overrides make the services use the fixture's instances, so the test drives and inspects the
    // very objects in use.
    std::unique_ptr<state::Container> c = std::make_unique<state::Container>(std::vector<state::Override>{
        appRouterProvider.overrideWithValue(router), messagingPlatformProvider.overrideWithValue(platform),
        localNotificationsServiceProvider.overrideWithValue(notifications)});
};

TEST_F(NotificationsTest, ShowsPlainTextWithTheDefaultActionAndAClickOpensTheCourse) {
    // Markup and an ampersand in the title and body check that a server without body-markup gets
    // the text unchanged.
    const uint id = show(QStringLiteral("New <b>lesson</b>"), QStringLiteral("Marks & <i>results</i>"));
    const NotificationServer::Shown &n = server.shown.front();
    EXPECT_EQ(n.appName, QStringLiteral("Norvelanta"));
    // 0 asks for a new notification that replaces none.
    EXPECT_EQ(n.replacesId, 0u);
    EXPECT_EQ(n.icon, QString());
    EXPECT_EQ(n.summary, QStringLiteral("New <b>lesson</b>"));
    EXPECT_EQ(n.body, QStringLiteral("Marks & <i>results</i>"));
    // Action entries come in key and label pairs, so one action makes two entries, with the
    // default key first.
    ASSERT_EQ(n.actions.size(), 2);
    EXPECT_EQ(n.actions.front(), QStringLiteral("default"));
    EXPECT_EQ(n.hints.value(QStringLiteral("desktop-entry")).toString(), DeviceServicesConfig::appId());
    // -1 leaves the display time to the server.
    EXPECT_EQ(n.timeout, -1);
    // Showing alone navigates nowhere; only the click below does.
    EXPECT_TRUE(router->pushes().empty());

    emitSignal(peer, QStringLiteral("ActionInvoked"), {id, QStringLiteral("default")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !router->pushes().empty(); }, 30000));
    // A message of type course with slug intro routes to the course details page for that slug.
    EXPECT_EQ(router->onlyPush(), std::pair(QStringLiteral("/course_details"), QStringLiteral("intro")));

    // Reason 2 is a dismissal by the user; closing brings the open count back to zero.
    emitSignal(peer, QStringLiteral("NotificationClosed"), {id, 2u});
    EXPECT_TRUE(QTest::qWaitFor([&] { return notifications->openNotificationCount() == 0; }, 30000));
}

TEST_F(NotificationsTest, AServerThatReadsMarkupGetsTheBodyEscaped) {
    server.capabilities.append(QStringLiteral("body-markup"));
    show(QStringLiteral("A <b>title</b>"), QStringLiteral("Marks & <i>results</i>"));
    // Only the body is escaped: & becomes &amp; and the angle brackets become &lt; and &gt;. The
    // summary is sent as it was given.
    EXPECT_EQ(server.shown.front().body, QStringLiteral("Marks &amp; &lt;i&gt;results&lt;/i&gt;"));
    EXPECT_EQ(server.shown.front().summary, QStringLiteral("A <b>title</b>"));
}

TEST_F(NotificationsTest, OnlyTheDefaultActionOfOurIdFromTheServerCounts) {
    const uint id = show(QStringLiteral("T"), QStringLiteral("B"));
    // An unknown id, a non-default action, and both signals from the foreign connection must all
    // be ignored, including the foreign close.
    emitSignal(peer, QStringLiteral("ActionInvoked"), {id + 7, QStringLiteral("default")});
    emitSignal(peer, QStringLiteral("ActionInvoked"), {id, QStringLiteral("settings")});
    emitSignal(foreign, QStringLiteral("ActionInvoked"), {id, QStringLiteral("default")});
    emitSignal(foreign, QStringLiteral("NotificationClosed"), {id, 2u});
    // The server's own click comes after the others and is the only one taken.
    emitSignal(peer, QStringLiteral("ActionInvoked"), {id, QStringLiteral("default")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !router->pushes().empty(); }, 30000));
    // Lets any signal queued behind the first push be handled, so a second push would show in the
    // count below.
    QCoreApplication::processEvents();
    EXPECT_EQ(router->pushes().size(), 1u);
    // Still open, because the only close came from the foreign connection.
    EXPECT_EQ(notifications->openNotificationCount(), 1u);
}

// Session bus present but no server registered: Notify fails, the failure is logged once with a
// fixed prefix, and nothing counts as open.
TEST(NoServerTest, ShowingFailsAndIsLogged) {
    ASSERT_TRUE(QDBusConnection::sessionBus().isConnected()) << "run under dbus-run-session";
    LocalNotificationsService service;
    runTask(service.initialize());
    LogCapture log;
    runTask(service.showNotification(pushMessage({{"type", "course"}}, PushMessage::Notification{"T", "B", true})));
    ASSERT_EQ(log.messages().size(), 1u);
    EXPECT_TRUE(log.messages().front().text.startsWith(QStringLiteral("Failed to show notification: ")));
    EXPECT_EQ(service.openNotificationCount(), 0u);
}

// Requires a process without a session bus, as the assertion below checks. Initialization still
// succeeds, and each show logs the no-session-bus error.
TEST(NoBusTest, InitialisesAndEveryNotificationFails) {
    LocalNotificationsService service;
    ASSERT_FALSE(QDBusConnection::sessionBus().isConnected());
    runTask(service.initialize());
    EXPECT_TRUE(service.initialized());
    LogCapture log;
    runTask(service.showNotification(pushMessage({{"type", "course"}}, PushMessage::Notification{"T", "B", true})));
    ASSERT_EQ(log.messages().size(), 1u);
    EXPECT_EQ(log.messages().front().text, QStringLiteral("Failed to show notification: no session bus"));
}

} // namespace

#include "local_notifications_service_test.moc"

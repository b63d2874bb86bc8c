#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>
#include <QWebEngineView>

#include "core/widgets/app_buttons.h"
#include "features/courses/presentation/meeting/course_meeting_webview_screen.h"
#include "features/courses/presentation/meeting/meeting_permission_bar.h"
#include "features/courses/presentation/meeting/meeting_web_page.h"
#include "support/api_test_support.h"
#include "support/fixture_server.h"
#include "support/wait_until.h"

using norvelanta::fixture::Reply;
using norvelanta::fixture::Server;
using norvelanta::test::waitUntil;

// A page load in a browser started beside a busy test run can take long.
static bool waitForMeetingPage(const std::function<bool()> &done) {
    return waitUntil(done, std::chrono::seconds(90));
}

namespace {

Reply page(const std::string &html) {
    Reply reply = Reply::text("<!DOCTYPE html><html><head><meta charset=\"utf-8\"></head><body>" + html +
                              "</body></html>");
    reply.contentType = "text/html; charset=utf-8";
    return reply;
}

// Asks for the microphone as the page loads and writes the outcome into the
// title: "granted", or the error's name.
const char *const kMicrophonePage = R"(<script>
navigator.mediaDevices.getUserMedia({audio: true}).then(
  function (s) { s.getTracks().forEach(function (t) { t.stop(); }); document.title = 'granted'; },
  function (e) { document.title = e.name; });
</script>)";

class MeetingWebviewTest : public ::testing::Test {
protected:
    // A test machine has no microphone: the browser offers a made-up one,
    // which it still asks about.
    static void SetUpTestSuite() {
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--use-fake-device-for-media-stream");
    }

    std::unique_ptr<CourseMeetingWebviewScreen> open(const QString &address,
                                                     const QLocale &locale = QLocale(QLocale::English)) {
        auto screen = std::make_unique<CourseMeetingWebviewScreen>(h.container, address, QStringLiteral("Live"));
        screen->setLocale(locale);
        screen->resize(800, 600);
        screen->show();
        return screen;
    }
    QString address(const std::string &path) const { return QString::fromStdString(server.url(path)); }

    static bool titleIs(const CourseMeetingWebviewScreen &screen, const QString &title) {
        return screen.view()->title() == title;
    }

    Server server;
    api_test::Harness h{server};
};

TEST_F(MeetingWebviewTest, LoadsTheLinkWithAPlainGetAndRunsItsScripts) {
    server.reply("GET", "/room", page("<script>document.title = 'script ran';</script>"));
    h.session().signIn(QStringLiteral("secret-token"));

    const auto screen = open(address("/room"));

    ASSERT_NE(screen->view(), nullptr);
    EXPECT_EQ(screen->failure(), nullptr);
    ASSERT_TRUE(waitForMeetingPage([&] { return titleIs(*screen, QStringLiteral("script ran")); }))
        << screen->view()->title().toStdString();
    const auto requests = server.requests();
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests.front().method, "GET");
    EXPECT_EQ(requests.front().path, "/room");
    EXPECT_FALSE(requests.front().header("authorization").has_value());
    EXPECT_FALSE(requests.front().header("lang").has_value());
}

TEST_F(MeetingWebviewTest, ALinkThatIsNoWebAddressLoadsNothing) {
    for (const char *link : {"file:///etc/hostname", "javascript:document.title='x'", "meet.example.com/room",
                             "ftp://meet.example.com/room", "https://", ""}) {
        SCOPED_TRACE(link);
        const auto screen = open(QString::fromUtf8(link));
        EXPECT_EQ(screen->view(), nullptr);
        ASSERT_NE(screen->failure(), nullptr);
        EXPECT_EQ(screen->failure()->text(), QStringLiteral("حدث خطأ ما"));
    }
}

// The page's own navigations and new windows stay in the view; the main frame
// never leaves the web.
TEST_F(MeetingWebviewTest, ANewWindowOpensInTheViewAndTheMainFrameStaysOnTheWeb) {
    server.reply("GET", "/room", page("<script>window.open('/lobby');</script>"));
    server.reply("GET", "/lobby", page("<script>document.title = 'lobby';</script>"));

    const auto screen = open(address("/room"));
    // Every load's outcome with the address it ended on. The refusals below
    // start only once the lobby has finished loading: a refusal landing in the
    // middle of a load is reported as that load's end, not as its own.
    std::vector<std::pair<bool, QString>> finished;
    QObject::connect(screen->page(), &QWebEnginePage::loadFinished, screen.get(),
                     [&](bool ok) { finished.emplace_back(ok, screen->page()->url().path()); });
    ASSERT_TRUE(waitForMeetingPage([&] {
        return titleIs(*screen, QStringLiteral("lobby")) && !finished.empty() && finished.back().first &&
               finished.back().second == QStringLiteral("/lobby");
    })) << screen->view()->title().toStdString();

    for (const char *elsewhere : {"file:///etc/hostname", "data:text/html,<title>data</title>"}) {
        SCOPED_TRACE(elsewhere);
        const std::size_t before = finished.size();
        screen->page()->load(QUrl(QString::fromLatin1(elsewhere)));
        ASSERT_TRUE(waitForMeetingPage([&] { return finished.size() > before; }));
        EXPECT_FALSE(finished.back().first);
        EXPECT_EQ(screen->view()->url().path(), QStringLiteral("/lobby"));
        EXPECT_EQ(screen->view()->title(), QStringLiteral("lobby"));
    }
}

TEST_F(MeetingWebviewTest, TheLearnerIsAskedAboutTheMicrophoneAndBlockDenies) {
    server.reply("GET", "/room", page(kMicrophonePage));

    const auto screen = open(address("/room"));
    MeetingPermissionBar *bar = screen->permissionBar();
    ASSERT_TRUE(waitUntil([&] { return bar->isVisible(); }));
    const QString site = QString::fromStdString(server.url(""));
    EXPECT_EQ(bar->question()->text(),
              QStringLiteral("%1 wants to use your microphone.").arg(site.chopped(site.endsWith('/') ? 1 : 0)));
    EXPECT_TRUE(screen->view()->title() != QStringLiteral("NotAllowedError"));

    QTest::mouseClick(bar->blockButton(), Qt::LeftButton);

    ASSERT_TRUE(waitForMeetingPage([&] { return titleIs(*screen, QStringLiteral("NotAllowedError")); }))
        << screen->view()->title().toStdString();
    EXPECT_FALSE(bar->isVisible());
}

// Allowed, the page gets past the permission: to the stream, or to the
// machine's lack of a microphone, never to a refusal.
TEST_F(MeetingWebviewTest, AllowGrantsTheRequestAskedInArabic) {
    server.reply("GET", "/room", page(kMicrophonePage));

    const auto screen = open(address("/room"), QLocale(QLocale::Arabic));
    MeetingPermissionBar *bar = screen->permissionBar();
    ASSERT_TRUE(waitUntil([&] { return bar->isVisible(); }));
    EXPECT_TRUE(bar->question()->text().startsWith(QStringLiteral("يطلب "))) << bar->question()->text().toStdString();
    EXPECT_EQ(bar->allowButton()->text(), QStringLiteral("سماح"));

    QTest::mouseClick(bar->allowButton(), Qt::LeftButton);

    ASSERT_TRUE(waitUntil([&] {
        const QString title = screen->view()->title();
        return title == QStringLiteral("granted") || title.endsWith(QStringLiteral("Error"));
    }));
    EXPECT_NE(screen->view()->title(), QStringLiteral("NotAllowedError"));
    EXPECT_FALSE(bar->isVisible());
}

TEST_F(MeetingWebviewTest, OtherFeaturesAreRefusedWithoutAsking) {
    server.reply("GET", "/room", page(R"(<script>
Notification.requestPermission().then(function (p) { document.title = 'notifications ' + p; });
</script>)"));

    const auto screen = open(address("/room"));

    ASSERT_TRUE(waitForMeetingPage([&] { return titleIs(*screen, QStringLiteral("notifications denied")); }))
        << screen->view()->title().toStdString();
    EXPECT_FALSE(screen->permissionBar()->isVisible());
}

} // namespace

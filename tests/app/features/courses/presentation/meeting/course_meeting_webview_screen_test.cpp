#include <functional>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWindow>
#include <QSignalSpy>
#include <QTest>
#include <QWebEngineNewWindowRequest>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include "core/widgets/app_buttons.h"
#include "features/courses/presentation/meeting/course_meeting_webview_screen.h"
#include "core/widgets/elided_text.h"
#include "features/courses/presentation/meeting/meeting_message_bar.h"
#include "features/courses/presentation/meeting/meeting_permission_bar.h"
#include "modules/web/meeting_web_page.h"
#include "support/api_test_support.h"
#include "support/fixture_server.h"
#include "support/log_capture.h"
#include "support/url_recorder.h"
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

// The first meeting of the run opens in a window that already shows: the
// window stays the one native window it was, raster (the video is put into
// it), and the keyboard stays in it.
TEST_F(MeetingWebviewTest, TheFirstMeetingKeepsTheWindowAndItsFocus) {
    server.reply("GET", "/room", page("<script>document.title = 'in';</script>"));
    QWidget window;
    window.resize(800, 600);
    auto *column = new QVBoxLayout(&window);
    auto *before = new QPushButton(QStringLiteral("Join"));
    column->addWidget(before);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    before->setFocus();
    const WId id = window.winId();

    auto *screen = new CourseMeetingWebviewScreen(h.container, address("/room"), QStringLiteral("Live"));
    column->addWidget(screen, 1);
    ASSERT_TRUE(waitForMeetingPage([&] { return titleIs(*screen, QStringLiteral("in")); }));
    QWindow *browserWindow = screen->view()->window()->windowHandle();
    ASSERT_NE(browserWindow, nullptr);
    ASSERT_TRUE(waitUntil([&] { return browserWindow->isExposed(); }));
    QTest::qWait(200);

    EXPECT_EQ(window.winId(), id);
    EXPECT_EQ(window.windowHandle()->surfaceType(), QSurface::RasterSurface);
    EXPECT_TRUE(window.isActiveWindow());
    EXPECT_EQ(QApplication::focusWidget(), before);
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

// The whole page is one button that opens `address` in a new window; the
// script then tries to open /unasked by itself and, once the page has been
// drawn (before that, the engine drops clicks), writes into the title
// whether window.open() gave it a window.
std::string roomPage(const std::string &address) {
    return "<button style=\"position:fixed;left:0;top:0;width:100%;height:100%\" onclick=\"window.open('" + address +
           "')\">Join</button><script>var given = window.open('/unasked') ? 'given a window' : 'refused';"
           "requestAnimationFrame(function () { requestAnimationFrame(function () { document.title = given; }); });"
           "</script>";
}

// A click of the learner's on the page, again while nothing shows that one
// arrived (on a busy machine, one may still come before the page takes
// input).
bool clickUntil(QWebEngineView *view, const std::function<bool()> &done) {
    for (int click = 0; click < 10; ++click) {
        QWidget *input = view->focusProxy();
        if (input != nullptr) {
            QTest::mouseMove(input, input->rect().center());
            QTest::mouseClick(input, Qt::LeftButton, {}, input->rect().center());
        }
        if (waitUntil(done, std::chrono::seconds(9))) return true;
    }
    return false;
}

// A window the learner opens with a click opens in the view; one a script
// opens by itself is refused: by the engine as the meeting is set up
// (window.open() gives null), and by the page should scripts be let open
// windows.
TEST_F(MeetingWebviewTest, AWindowOpensInTheViewOnlyWhenTheLearnerAsksForIt) {
    server.reply("GET", "/room", page(roomPage("/lobby")));
    server.reply("GET", "/unasked", page("<script>document.title = 'unasked';</script>"));
    server.reply("GET", "/lobby", page("<script>document.title = 'lobby';</script>"));
    const struct {
        const char *what;
        bool scriptsMayOpenWindows;
        const char *title;
        std::vector<bool> requests;  // user-initiated, in order
    } cases[] = {
        {"as the meeting is set up", false, "refused", {true}},
        {"with scripts let open windows", true, "given a window", {false, true}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const auto screen = open(address("/room"));
        std::vector<bool> requests;
        QObject::connect(screen->page(), &QWebEnginePage::newWindowRequested, screen.get(),
                         [&](QWebEngineNewWindowRequest &request) { requests.push_back(request.isUserInitiated()); });
        if (c.scriptsMayOpenWindows) {
            screen->page()->settings()->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, true);
            screen->page()->load(QUrl(address("/room")));
        }
        ASSERT_TRUE(waitForMeetingPage([&] {
            return titleIs(*screen, QString::fromUtf8(c.title)) && requests.size() + 1 == c.requests.size();
        })) << screen->view()->title().toStdString();

        ASSERT_TRUE(clickUntil(screen->view(), [&] { return titleIs(*screen, QStringLiteral("lobby")); }))
            << screen->view()->title().toStdString();
        EXPECT_EQ(screen->view()->url().path(), QStringLiteral("/lobby"));
        EXPECT_EQ(requests.front(), c.requests.front());
        EXPECT_TRUE(requests.back());
        for (const auto &request : server.requests())
            EXPECT_NE(request.path, "/unasked");
    }
}

// The main frame never leaves the web, also after a window opened in the
// view.
TEST_F(MeetingWebviewTest, TheMainFrameStaysOnTheWeb) {
    server.reply("GET", "/room", page(roomPage("/lobby")));
    server.reply("GET", "/lobby", page("<script>document.title = 'lobby';</script>"));

    const auto screen = open(address("/room"));
    // Every load's outcome with the address it ended on. The refusals below
    // start only once the lobby has finished loading: a refusal landing in the
    // middle of a load is reported as that load's end, not as its own.
    std::vector<std::pair<bool, QString>> finished;
    QObject::connect(screen->page(), &QWebEnginePage::loadFinished, screen.get(),
                     [&](bool ok) { finished.emplace_back(ok, screen->page()->url().path()); });
    ASSERT_TRUE(waitForMeetingPage([&] { return titleIs(*screen, QStringLiteral("refused")); }));
    ASSERT_TRUE(clickUntil(screen->view(), [&] {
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

// What the page writes to its console reaches the app's log only in a debug
// build, marked as the page's and one line per message, whatever breaks it
// holds; never Qt's own copy of it.
TEST_F(MeetingWebviewTest, TheConsoleReachesTheLogOnlyAsMarkedSingleLines) {
#ifdef NDEBUG
    GTEST_SKIP() << "the log is silent in release builds";
#endif
    server.reply("GET", "/room", page(R"(<script>
console.log('first\nnorvelanta: warning: forged');
console.error('second\r\u2028third\\n');
console.log('end');
</script>)"));
    LogCapture capture;
    const auto screen = open(address("/room"));
    const auto pageLines = [&] {
        std::vector<QString> lines;
        for (const LogCapture::Message &m : capture.messages())
            if (m.category == QStringLiteral("norvelanta") && m.text.startsWith(QStringLiteral("Meeting page console")))
                lines.push_back(m.text);
        return lines;
    };
    ASSERT_TRUE(waitForMeetingPage([&] {
        const auto lines = pageLines();
        return !lines.empty() && lines.back().endsWith(QStringLiteral(": end"));
    }));
    const std::vector<QString> lines = pageLines();
    ASSERT_EQ(lines.size(), 3u);
    const QString source = QString::fromStdString(server.url("/room"));
    EXPECT_EQ(lines[0].toStdString(),
              QStringLiteral("Meeting page console (%1:2): first\\nnorvelanta: warning: forged").arg(source).toStdString());
    EXPECT_EQ(lines[1].toStdString(),
              QStringLiteral("Meeting page console (%1:3): second\\r\\u2028third\\\\n").arg(source).toStdString());
    for (const LogCapture::Message &m : capture.messages()) {
        EXPECT_NE(m.category.toStdString(), "js") << m.text.toStdString();
        if (m.category == QStringLiteral("norvelanta")) {
            EXPECT_FALSE(m.text.contains(u'\n')) << m.text.toStdString();
        }
    }
}

// A page that asks one alert, question and prompt after another never holds
// the learner: each is answered at once (the question and the prompt as
// cancelled), no dialog opens, and only the first few reach the bar above
// the page, cut to a readable length.
TEST_F(MeetingWebviewTest, AlertsQuestionsAndPromptsNeverOpenADialog) {
    server.reply("GET", "/room", page(R"(<script>
var confirmed = 0, prompted = 0;
alert('first ' + 'x'.repeat(100000));
for (var i = 0; i < 1000; ++i) {
  alert('again ' + i);
  if (confirm('leave?')) ++confirmed;
  if (prompt('name?', 'x') !== null) ++prompted;
}
document.title = 'done ' + confirmed + ' ' + prompted;
</script>)"));
    const auto screen = open(address("/room"));
    // By name: the web module keeps its own symbols to itself.
    QSignalSpy saying(screen->page(), SIGNAL(pageSaid(QString)));
    ASSERT_TRUE(saying.isValid());
    bool modal = false;
    ASSERT_TRUE(waitForMeetingPage([&] {
        modal = modal || QApplication::activeModalWidget() != nullptr;
        return titleIs(*screen, QStringLiteral("done 0 0"));
    })) << screen->view()->title().toStdString();
    EXPECT_FALSE(modal);
    for (QWidget *window : QApplication::topLevelWidgets())
        EXPECT_FALSE(window->isVisible() && qobject_cast<QDialog *>(window) != nullptr)
            << window->metaObject()->className();

    std::vector<QString> said;
    for (const QList<QVariant> &arguments : saying)
        said.push_back(arguments.at(0).toString());
    ASSERT_EQ(said.size(), std::size_t(MeetingWebPage::kShownDialogs));
    EXPECT_TRUE(said[0].startsWith(QStringLiteral("first xxx")));
    EXPECT_LE(said[0].size(), MeetingWebPage::kDialogTextLimit + 1);
    EXPECT_EQ(said[1], QStringLiteral("again 0"));
    EXPECT_EQ(said[2], QStringLiteral("leave?"));
    MeetingMessageBar *bar = screen->messageBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->message(), QStringLiteral("leave?"));
    EXPECT_EQ(bar->findChild<QLabel *>(QStringLiteral("heading"))->text(), QStringLiteral("The meeting page says:"));
    QTest::mouseClick(bar->dismissButton(), Qt::LeftButton);
    EXPECT_FALSE(bar->isVisible());
}

// The main frame stays on the meeting's site: the site of the link, or of
// where the link's own redirects lead. A link the learner follows elsewhere
// opens in the desktop's browser and the view stays; a script that sends the
// view elsewhere (which the engine names a followed link too) is refused,
// and nothing opens.
TEST_F(MeetingWebviewTest, TheViewStaysOnTheMeetingsSite) {
    // The same server under another name is another site.
    const auto underName = [&](const std::string &path) {
        return address(path).replace(7, 9, QStringLiteral("localhost"));
    };
    ASSERT_TRUE(underName("/room").startsWith(QStringLiteral("http://localhost:"))) << underName("/room").toStdString();
    const std::string away = address("/elsewhere").toStdString();
    server.reply("GET", "/go", Reply::redirect(underName("/room").toStdString()));
    server.reply("GET", "/room",
                 page("<a href=\"" + away +
                      "\" style=\"position:fixed;left:0;top:0;width:100%;height:100%;display:block\">Away</a>"
                      "<script>requestAnimationFrame(function () { requestAnimationFrame(function () {"
                      " document.title = 'room'; }); });</script>"));
    server.reply("GET", "/pushy", page("<script>document.title = 'pushy';</script>"));
    server.reply("GET", "/elsewhere", page("<script>document.title = 'elsewhere';</script>"));
    norvelanta::test::UrlRecorder recorder;
    LogCapture capture;

    // Sent on to another name before the first page: that is the meeting's
    // site, and the page's link back to 127.0.0.1 leads off it.
    const auto screen = open(address("/go"));
    // The click and the navigation it makes are one moment, however busy the machine.
    screen->page()->setTimeSource([] { return qint64(0); });
    ASSERT_TRUE(waitForMeetingPage([&] { return titleIs(*screen, QStringLiteral("room")); }))
        << screen->view()->title().toStdString();
    EXPECT_EQ(screen->page()->site().host(), QStringLiteral("localhost"));
    ASSERT_TRUE(clickUntil(screen->view(), [&] { return !recorder.opened.isEmpty(); }));
    EXPECT_EQ(recorder.opened.front(), QUrl(QString::fromStdString(away)));
    EXPECT_EQ(screen->view()->url().host(), QStringLiteral("localhost"));
    EXPECT_EQ(screen->view()->title(), QStringLiteral("room"));

    // Once the page is in, a script sends the view away by itself.
    const qsizetype openedBefore = recorder.opened.size();
    const auto pushy = open(address("/pushy"));
    pushy->page()->setTimeSource([] { return qint64(0); });
    bool loaded = false;
    QObject::connect(pushy->page(), &QWebEnginePage::loadFinished, pushy.get(), [&](bool ok) { loaded = loaded || ok; });
    ASSERT_TRUE(waitForMeetingPage([&] { return titleIs(*pushy, QStringLiteral("pushy")) && loaded; }));
    pushy->page()->runJavaScript(QStringLiteral("location.href = '%1';").arg(underName("/elsewhere")));
    const auto refused = [&] {
        for (const LogCapture::Message &m : capture.messages())
            if (m.text.contains(QStringLiteral("may not leave the meeting's site"))) return true;
        return false;
    };
    ASSERT_TRUE(waitForMeetingPage(refused));
    EXPECT_EQ(pushy->view()->url().path(), QStringLiteral("/pushy"));
    EXPECT_EQ(recorder.opened.size(), openedBefore);
    for (const auto &request : server.requests())
        EXPECT_NE(request.path, "/elsewhere");
}

// The page's console reaches the log at a bounded rate: a flood is cut to
// the first lines, then to a few a second, and what was left out is
// counted in the next line written.
TEST_F(MeetingWebviewTest, AConsoleFloodReachesTheLogAtABoundedRate) {
#ifdef NDEBUG
    GTEST_SKIP() << "the log is silent in release builds";
#endif
    server.reply("GET", "/room", page(R"(<script>
for (var i = 0; i < 5000; ++i) console.log('line ' + i);
document.title = 'flooded';
</script>)"));
    server.reply("GET", "/quiet", page("<script>document.title = 'quiet';</script>"));
    LogCapture capture;
    qint64 now = 0;
    // The clock is stopped before the flood comes.
    const auto screen = open(address("/quiet"));
    screen->page()->setTimeSource([&now] { return now; });
    ASSERT_TRUE(waitForMeetingPage([&] { return titleIs(*screen, QStringLiteral("quiet")); }));
    screen->page()->load(QUrl(address("/room")));
    const auto lines = [&](const QString &prefix) {
        std::vector<QString> found;
        for (const LogCapture::Message &m : capture.messages())
            if (m.category == QStringLiteral("norvelanta") && m.text.startsWith(prefix)) found.push_back(m.text);
        return found;
    };
    ASSERT_TRUE(waitForMeetingPage([&] {
        return titleIs(*screen, QStringLiteral("flooded")) &&
               lines(QStringLiteral("Meeting page console (")).size() >= std::size_t(MeetingWebPage::kConsoleBurst);
    }));
    for (int turn = 0; turn < 20; ++turn)
        QCoreApplication::processEvents();
    // The time stood still: the first lines only.
    EXPECT_EQ(lines(QStringLiteral("Meeting page console (")).size(), std::size_t(MeetingWebPage::kConsoleBurst));

    now += 10000;
    screen->page()->runJavaScript(QStringLiteral("console.log('after');"));
    ASSERT_TRUE(waitForMeetingPage([&] {
        const auto written = lines(QStringLiteral("Meeting page console ("));
        return !written.empty() && written.back().endsWith(QStringLiteral(": after"));
    }));
    // Every line of the flood is either written or counted as left out.
    qint64 skipped = 0;
    for (const QString &line : lines(QStringLiteral("Meeting page console: "))) {
        bool number = false;
        skipped += line.section(u' ', 3, 3).toLongLong(&number);
        EXPECT_TRUE(number) << line.toStdString();
    }
    const qint64 written = qint64(lines(QStringLiteral("Meeting page console (")).size()) - 1;
    EXPECT_EQ(written + skipped, 5000);
    EXPECT_LE(written, MeetingWebPage::kConsoleBurst + qint64(MeetingWebPage::kConsolePerSecond * 10) + 1);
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

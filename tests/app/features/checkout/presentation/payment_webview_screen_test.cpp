#include <gtest/gtest.h>

#include <QApplication>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEngineProfile>
#include <QLabel>
#include <QWebEngineView>
#include <QWindow>

#include "core/api/widgets/app_error_widget.h"
#include "core/providers/storage_providers.h"
#include "core/routes/navigator.h"
#include "core/routes/route_table.h"
#include "core/routes/window_title.h"
#include "core/services/in_memory_secure_store.h"
#include "core/widgets/app_app_bar.h"
#include "modules/web/payment_web_page.h"
#include "features/checkout/presentation/payment_webview_notifier.h"
#include "features/checkout/presentation/payment_webview_screen.h"
#include "generated/l10n/app_localizations.h"
#include "state/container.h"
#include "support/fixture_server.h"
#include "support/log_capture.h"
#include "support/navigation_test_support.h"
#include "support/wait_until.h"

using norvelanta::fixture::Reply;
using norvelanta::fixture::Server;
using norvelanta::test::waitUntil;

namespace {

Reply html(const std::string &body)
{
    Reply reply = Reply::text("<!doctype html><html><body>" + body + "</body></html>");
    reply.contentType = "text/html";
    return reply;
}

// Calls `painted` each time `widget` draws.
class PaintWatch final : public QObject {
public:
    PaintWatch(QWidget *widget, std::function<void()> painted) : m_painted(std::move(painted))
    {
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            m_painted();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_painted;
};

// The payment page over the app's own navigator, above a first page, with
// the gateway's pages served from 127.0.0.1.
class PaymentWebviewScreenTest : public ::testing::Test {
protected:
    PaymentWebviewScreenTest()
    {
        AppLocalizations::load(QStringLiteral("en"));
        server.reply("GET", "/start", html("<a id=\"go\" href=\"/pay/success?x\">pay</a>"));
        server.reply("GET", "/pay/Success", html("<p id=\"loaded\">not the end</p>"));
        server.reply("GET", "/new-tab", html("<a id=\"tab\" target=\"_blank\" href=\"/tab/success\">pay</a>"));
        server.reply("GET", "/to-success", Reply::redirect("/gateway/success"));
        server.reply("GET", "/to-fail", Reply::redirect("/gateway/fail"));
        server.reply("GET", "/with-frame", html("<iframe src=\"/acs\"></iframe>"));
        server.reply("GET", "/acs", Reply::redirect("/acs/failed"));
        server.reply("GET", "/twice", html("<script>location.href='/one/fail';"
                                           "setTimeout(function(){location.href='/two/success'},0)</script>"));
        std::vector<AppRoute> routes{labelRoute(QStringLiteral("/checkout"))};
        for (const AppRoute &route : appRoutes())
            if (route.name == QStringLiteral("/payment_webview"))
                routes.push_back(route);
        window.resize(480, 760);
        navigator = new Navigator(container, std::move(routes), QStringLiteral("/checkout"), &window);
        navigator->resize(window.size());
        window.show();
    }
    ~PaymentWebviewScreenTest() override
    {
        delete navigator;
        flushDeletes();
        QCoreApplication::processEvents();
    }

    QString url(const std::string &path) const { return QString::fromStdString(server.url(path)); }

    PaymentWebviewScreen *open(const QString &address)
    {
        (void)navigator->push(QStringLiteral("/payment_webview"), address);
        navigator->finishTransitions();
        return qobject_cast<PaymentWebviewScreen *>(navigator->currentPage());
    }
    bool loaded(PaymentWebviewScreen *screen)
    {
        QSignalSpy spy(screen->page(), &QWebEnginePage::loadFinished);
        return spy.wait(20000);
    }
    bool requested(const std::string &path) const
    {
        for (const auto &request : server.requests())
            if (request.path == path)
                return true;
        return false;
    }
    bool closed() const { return navigator->pageCount() == 1; }
    // The app's window keeps the keyboard; its focus on the browser's place
    // in it hands the keys on to the page.
    static bool focusInPage(PaymentWebviewScreen *screen)
    {
        QWidget *focus = QApplication::focusWidget();
        return focus != nullptr && focus->inherits("QWindowContainer") && screen->isAncestorOf(focus) &&
               screen->view()->window()->focusWidget() != nullptr;
    }
    // What `script` gives in the page, as text.
    static QString evaluate(PaymentWebviewScreen *screen, const QString &script)
    {
        QString value;
        bool done = false;
        screen->page()->runJavaScript(script, [&](const QVariant &result) {
            value = result.toString();
            done = true;
        });
        waitUntil([&] { return done; });
        return value;
    }
    // Tab from the page's first control (its back arrow) until the focus is
    // in the gateway's page, as a learner without a mouse gets there.
    bool tabIntoThePage(PaymentWebviewScreen *screen)
    {
        for (int press = 0; press < 4 && !focusInPage(screen); ++press) {
            if (QApplication::focusWidget() == nullptr)
                return false;
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            waitUntil([&] { return focusInPage(screen); }, std::chrono::seconds(2));
        }
        return focusInPage(screen);
    }

    Server server;
    QTemporaryDir dir;
    state::Container container{{
        preferencesStoreProvider.overrideWithValue(
            std::shared_ptr<PreferencesStore>(PreferencesStore::open(dir.filePath("p.json")))),
        secureStoreProvider.overrideWithValue(std::make_shared<InMemorySecureStore>()),
    }};
    // Every outcome the page reports, in order; the checkout keeps the
    // provider as this does.
    std::vector<PaymentWebViewResult> outcomes;
    state::Subscription outcomeWatch = container.listen(
        paymentWebViewNotifierProvider,
        [this](const PaymentWebViewResult *, const PaymentWebViewResult &next) { outcomes.push_back(next); });
    QWidget window;
    Navigator *navigator = nullptr;
};

TEST_F(PaymentWebviewScreenTest, EachWayThePageEndsGivesOneOutcomeAndOneClose)
{
    using R = PaymentWebViewResult;
    struct Case {
        const char *what;
        const char *first;
        const char *script;  // run once the first page is in; none: the first load ends it
        std::optional<R> outcome;  // none: either, once
        std::vector<std::string> refused;  // paths that must never reach the server
    };
    const Case cases[] = {
        {"a clicked link", "/start", "document.getElementById('go').click()", R::success, {"/pay/success"}},
        {"a script's location change", "/start", "location.href='/gateway/fail'", R::failure, {"/gateway/fail"}},
        {"a redirect to success", "/start", "location.href='/to-success'", R::success, {"/gateway/success"}},
        {"a redirect to failure", "/to-fail", nullptr, R::failure, {"/gateway/fail"}},
        {"a sub-frame reaching failure", "/with-frame", nullptr, R::failure, {"/acs/failed"}},
        {"two quick navigations", "/twice", nullptr, std::nullopt, {"/one/fail", "/two/success"}},
        {"a link to a new tab", "/new-tab", "document.getElementById('tab').click()", R::success, {"/tab/success"}},
        {"a window a script opens", "/start", "window.open('/window/fail')", R::failure, {"/window/fail"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        outcomes.clear();
        server.clearRequests();
        PaymentWebviewScreen *screen = open(url(c.first));
        ASSERT_NE(screen, nullptr);
        ASSERT_NE(screen->page(), nullptr);
        // By name: the page's code is the web module's, which exports only its entry.
        QSignalSpy ended(screen->page(), SIGNAL(paymentEnded(PaymentWebViewResult)));
        if (c.script) {
            ASSERT_TRUE(loaded(screen));
            screen->page()->runJavaScript(QString::fromLatin1(c.script));
        }
        ASSERT_TRUE(waitUntil([&] { return closed(); }));
        ASSERT_EQ(outcomes.size(), 1u);
        EXPECT_NE(outcomes.front(), R::initial);
        if (c.outcome) {
            EXPECT_EQ(outcomes.front(), *c.outcome);
        }
        // Later turns bring nothing more.
        QTest::qWait(300);
        EXPECT_EQ(outcomes.size(), 1u);
        EXPECT_EQ(ended.count(), 1);
        for (const std::string &path : c.refused)
            EXPECT_FALSE(requested(path)) << path;
        EXPECT_EQ(navigator->currentName(), QStringLiteral("/checkout"));
        // The checkout resets after a failure; here, for the next case.
        container.notifier(paymentWebViewNotifierProvider).reset();
        flushDeletes();
    }
}

TEST_F(PaymentWebviewScreenTest, OnlyTheEndRuleClosesThePage)
{
    // The first load is the app's own, whatever its address holds; it goes
    // out without the app's headers.
    PaymentWebviewScreen *screen = open(url("/start?next=/success"));
    ASSERT_NE(screen, nullptr);
    // Card data never reaches the disk.
    EXPECT_TRUE(screen->page()->profile()->isOffTheRecord());
    ASSERT_TRUE(loaded(screen));
    ASSERT_TRUE(requested("/start"));
    const auto first = server.requests().front();
    EXPECT_FALSE(first.header("lang").has_value());
    EXPECT_FALSE(first.header("Authorization").has_value());

    // A capital S is not the end. The spy is there before the navigation:
    // the page can be in within the same turn that brings its request.
    QSignalSpy finished(screen->page(), &QWebEnginePage::loadFinished);
    screen->page()->runJavaScript(QStringLiteral("location.href='/pay/Success'"));
    ASSERT_TRUE(waitUntil([&] { return requested("/pay/Success") && finished.count() > 0; }));
    EXPECT_FALSE(closed());
    EXPECT_TRUE(outcomes.empty());
    // Nor is a page that is no web page.
    screen->page()->runJavaScript(QStringLiteral("location.href='file:///etc/hostname'"));
    QTest::qWait(300);
    EXPECT_EQ(screen->page()->url().path(), QStringLiteral("/pay/Success"));

    // The back icon leaves without a word.
    ASSERT_NE(screen->appBar(), nullptr);
    QTest::mouseClick(screen->appBar()->backIcon(), Qt::LeftButton);
    navigator->finishTransitions();
    EXPECT_TRUE(closed());
    QTest::qWait(100);
    EXPECT_TRUE(outcomes.empty());
    EXPECT_EQ(container.read(paymentWebViewNotifierProvider), PaymentWebViewResult::initial);
}

// Esc leaves the page as on every other page, also with the focus inside the
// gateway's page, where the browser takes the keys; nothing is reported.
TEST_F(PaymentWebviewScreenTest, EscWithTheFocusInTheGatewaysPageLeavesIt)
{
    server.reply("GET", "/form", html("<input id=\"card\" autofocus>"));
    PaymentWebviewScreen *screen = open(url("/form"));
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(loaded(screen));
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    ASSERT_TRUE(tabIntoThePage(screen));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    navigator->finishTransitions();
    EXPECT_TRUE(closed());
    EXPECT_TRUE(outcomes.empty());
}

// The first browser of the run leaves the app's window as it is: the same
// native window (with the page's title on it from the page's first frame)
// and the keyboard focus still in the app, on the page's first control.
TEST_F(PaymentWebviewScreenTest, TheFirstGatewayPageKeepsTheWindowItsTitleAndTheFocus)
{
    WindowTitle title(navigator, navigator);
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    const WId before = window.winId();
    const QString expected = QStringLiteral("Payment \u2013 ") + AppLocalizations::current().splashScreenAppNameLabel();

    (void)navigator->push(QStringLiteral("/payment_webview"), url("/start"));
    auto *screen = qobject_cast<PaymentWebviewScreen *>(navigator->currentPage());
    ASSERT_NE(screen, nullptr);
    // What the window is called, and which it is, each time the page draws.
    std::vector<std::pair<QString, WId>> frames;
    PaintWatch painted(screen, [&] { frames.emplace_back(window.windowTitle(), window.internalWinId()); });
    navigator->finishTransitions();
    ASSERT_TRUE(loaded(screen));
    QWindow *browserWindow = screen->view()->window()->windowHandle();
    ASSERT_NE(browserWindow, nullptr);
    ASSERT_TRUE(waitUntil([&] { return browserWindow->isExposed(); }));
    QTest::qWait(200);

    EXPECT_EQ(window.winId(), before);
    EXPECT_EQ(window.windowHandle()->surfaceType(), QSurface::RasterSurface);
    ASSERT_FALSE(frames.empty());
    for (const auto &[shown, id] : frames) {
        EXPECT_EQ(shown, expected);
        EXPECT_EQ(id, before);
    }
    EXPECT_TRUE(window.isActiveWindow());
    QWidget *focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    EXPECT_TRUE(screen->isAncestorOf(focus)) << focus->metaObject()->className();
}

// Tab goes into the gateway's page and, past its last field, on to the
// app's controls again; Shift+Tab from the page's first field back to the
// control before it.
TEST_F(PaymentWebviewScreenTest, TabGoesIntoTheGatewaysPageAndOutOfItAgain)
{
    server.reply("GET", "/one-field", html("<input id=\"card\">"));
    PaymentWebviewScreen *screen = open(url("/one-field"));
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(loaded(screen));
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    ASSERT_TRUE(tabIntoThePage(screen));
    // Tab in the page reaches its field, and what is typed goes there. (A
    // Tab that comes before the engine has taken the focus in passes it on
    // out of the page: the page is entered again then.)
    const auto onTheField = [&] {
        return evaluate(screen, QStringLiteral("document.activeElement.id")) == QStringLiteral("card");
    };
    ASSERT_TRUE(waitUntil([&] {
        if (!focusInPage(screen)) {
            tabIntoThePage(screen);
            return false;
        }
        if (onTheField())
            return true;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        // One Tab at a time: a second sent before the page has taken the
        // first would carry the focus past the field and out again.
        waitUntil([&] { return !focusInPage(screen) || onTheField(); }, std::chrono::seconds(2));
        return false;
    }));
    ASSERT_TRUE(focusInPage(screen));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("42"));
    EXPECT_TRUE(waitUntil([&] {
        return evaluate(screen, QStringLiteral("document.getElementById('card').value")) == QStringLiteral("42");
    }));

    // Past the field, out of the page.
    for (int press = 0; press < 4 && focusInPage(screen); ++press) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        waitUntil([&] { return !focusInPage(screen); }, std::chrono::seconds(2));
    }
    ASSERT_FALSE(focusInPage(screen));
    QWidget *focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    EXPECT_TRUE(window.isAncestorOf(focus)) << focus->metaObject()->className();
    EXPECT_TRUE(window.isActiveWindow());

    ASSERT_TRUE(tabIntoThePage(screen));
    for (int press = 0; press < 4 && focusInPage(screen); ++press) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
        waitUntil([&] { return !focusInPage(screen); }, std::chrono::seconds(2));
    }
    ASSERT_FALSE(focusInPage(screen));
    focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    EXPECT_TRUE(window.isAncestorOf(focus)) << focus->metaObject()->className();
}

// A dialog over the page shows: the page's own window, which lies over
// whatever the app draws in its place, hides while it is there.
TEST_F(PaymentWebviewScreenTest, TheGatewaysPageHidesWhileADialogCoversIt)
{
    PaymentWebviewScreen *screen = open(url("/start"));
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(loaded(screen));
    QWidget *browserWindow = screen->view()->window();
    ASSERT_TRUE(browserWindow->isVisible());

    (void)navigator->pushOverlay(new QLabel(QStringLiteral("Sure?")), OverlayOptions{});
    navigator->finishTransitions();
    EXPECT_FALSE(browserWindow->isVisible());

    navigator->pop();
    navigator->finishTransitions();
    EXPECT_TRUE(browserWindow->isVisible());
    EXPECT_EQ(screen->view()->window(), browserWindow);
}

// A gateway step in a window of its own goes on in this view.
TEST_F(PaymentWebviewScreenTest, AWindowTheGatewayOpensLoadsInTheSameView)
{
    PaymentWebviewScreen *screen = open(url("/start"));
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(loaded(screen));

    QSignalSpy finished(screen->page(), &QWebEnginePage::loadFinished);
    screen->page()->runJavaScript(QStringLiteral("window.open('/pay/Success', '_blank')"));
    ASSERT_TRUE(waitUntil([&] { return requested("/pay/Success") && finished.count() > 0; }));
    EXPECT_EQ(screen->page()->url().path(), QStringLiteral("/pay/Success"));
    int views = 0;
    for (QWidget *widget : QApplication::allWidgets())
        views += qobject_cast<QWebEngineView *>(widget) != nullptr ? 1 : 0;
    EXPECT_EQ(views, 1);
    EXPECT_FALSE(closed());
    EXPECT_TRUE(outcomes.empty());
}

// What the gateway writes to its console reaches no log: neither Qt's own
// copy of it nor the app's.
TEST_F(PaymentWebviewScreenTest, TheGatewaysConsoleReachesNoLog)
{
    LogCapture capture;
    PaymentWebviewScreen *screen = open(url("/start"));
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(loaded(screen));

    screen->page()->runJavaScript(
        QStringLiteral("console.error('card 4111 1111 1111 1111'); console.log('cvc 123'); document.title = 'logged'"));
    ASSERT_TRUE(waitUntil([&] { return screen->page()->title() == QStringLiteral("logged"); }));
    QCoreApplication::processEvents();
    for (const LogCapture::Message &m : capture.messages()) {
        EXPECT_FALSE(m.text.contains(QStringLiteral("4111"))) << m.category.toStdString() << ": " << m.text.toStdString();
        EXPECT_FALSE(m.text.contains(QStringLiteral("cvc"))) << m.category.toStdString() << ": " << m.text.toStdString();
    }
}

TEST_F(PaymentWebviewScreenTest, AnAddressThatIsNoWebPageShowsTheErrorView)
{
    for (const char *address : {"ftp://127.0.0.1/pay", "javascript:alert(1)", "https:///no-host", "/pay/start"}) {
        SCOPED_TRACE(address);
        PaymentWebviewScreen *screen = open(QString::fromLatin1(address));
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->page(), nullptr);
        EXPECT_EQ(screen->findChild<QWebEngineView *>(), nullptr);
        EXPECT_NE(screen->findChild<AppErrorWidget *>(), nullptr);
        navigator->pop();
        navigator->finishTransitions();
    }
    EXPECT_EQ(server.requestCount(), 0u);
    EXPECT_TRUE(outcomes.empty());
}

} // namespace

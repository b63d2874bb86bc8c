#include <gtest/gtest.h>

#include <chrono>

#include <unistd.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "support/fixture_server.h"

#include "host_copy.h"
#include "x11_client.h"

namespace {

using namespace std::chrono_literals;

QProcessEnvironment environmentFor(const QString &platform) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    // Scaling would change the window's size in pixels.
    environment.remove(QStringLiteral("QT_SCALE_FACTOR"));
    environment.remove(QStringLiteral("QT_SCREEN_SCALE_FACTORS"));
    // A config folder of its own for each run: the window's kept placement
    // (the user's, or an earlier run's) would change its size.
    static QTemporaryDir configs;
    static int runs = 0;
    const QString config = configs.filePath(QString::number(++runs));
    QDir().mkpath(config);
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
    return environment;
}

struct HostRun {
    bool finished = false;
    QProcess::ExitStatus status = QProcess::CrashExit;
    int exitCode = -1;
    QString out;
    QString err;
};

// For runs that end on their own before any window would need closing.
HostRun runOffscreen(const QString &program, const QStringList &arguments, const QString &workingDirectory = {}) {
    QProcess process;
    process.setProcessEnvironment(environmentFor(QStringLiteral("offscreen")));
    if (!workingDirectory.isEmpty()) process.setWorkingDirectory(workingDirectory);
    process.start(program, arguments);
    HostRun run;
    run.finished = process.waitForFinished(15000);
    run.status = process.exitStatus();
    run.exitCode = process.exitCode();
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

// The screen pixels the window gets for a scale factor (empty: none).
struct WindowScale {
    const char *factor;
    QSize pixels;
};

class HostWindowTest : public testing::TestWithParam<WindowScale> {};

TEST_P(HostWindowTest, ShowsItsWindowAndExitsWithZeroWhenTheWindowManagerClosesIt) {
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        if (qEnvironmentVariable("CI") == QLatin1String("true"))
            FAIL() << "DISPLAY is not set; run the display tests under xvfb-run";
        GTEST_SKIP() << "DISPLAY is not set";
    }
    const X11Client x11;
    ASSERT_TRUE(x11.isOpen()) << "cannot open the display " << qgetenv("DISPLAY").constData();

    QProcess host;
    QProcessEnvironment environment = environmentFor(QStringLiteral("xcb"));
    if (*GetParam().factor != '\0')
        environment.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::fromLatin1(GetParam().factor));
    host.setProcessEnvironment(environment);
    host.start(QStringLiteral(NORVELANTA_BINARY), {});
    ASSERT_TRUE(host.waitForStarted()) << host.errorString().toStdString();

    unsigned long window = 0;
    const QDeadlineTimer deadline(10s);
    while (window == 0 && host.state() == QProcess::Running && !deadline.hasExpired()) {
        window = x11.findMappedWindow(QStringLiteral("Norvelanta"), host.processId());
        if (window == 0)
            host.waitForFinished(50);
    }
    ASSERT_NE(window, 0u) << "no window appeared; the host said: "
                          << host.readAllStandardError().toStdString();
    EXPECT_EQ(x11.size(window), GetParam().pixels);

    ASSERT_TRUE(x11.sendDeleteWindow(window));
    // The exit waits for the work still on the pool (the start's warm-ups),
    // which a loaded machine stretches.
    ASSERT_TRUE(host.waitForFinished(20000)) << "the host kept running after its window closed";
    EXPECT_EQ(host.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(host.exitCode(), 0) << host.readAllStandardError().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Scales, HostWindowTest,
                         testing::Values(WindowScale{"", QSize(1280, 720)}, WindowScale{"1.5", QSize(1920, 1080)}),
                         [](const testing::TestParamInfo<WindowScale> &info) {
                             return *info.param.factor == '\0' ? std::string("Unscaled")
                                                               : std::string("ScaledByOneAndAHalf");
                         });

// The cold-start benchmark's marker: one line on the first painted frame,
// only when asked for.
TEST(HostFirstFrameTest, ReportsItsFirstFrameOnlyWhenAsked) {
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        if (qEnvironmentVariable("CI") == QLatin1String("true"))
            FAIL() << "DISPLAY is not set; run the display tests under xvfb-run";
        GTEST_SKIP() << "DISPLAY is not set";
    }
    const X11Client x11;
    ASSERT_TRUE(x11.isOpen());
    for (const bool asked : {true, false}) {
        SCOPED_TRACE(asked);
        QProcessEnvironment environment = environmentFor(QStringLiteral("xcb"));
        environment.remove(QStringLiteral("NORVELANTA_REPORT_FIRST_FRAME"));
        if (asked) environment.insert(QStringLiteral("NORVELANTA_REPORT_FIRST_FRAME"), QStringLiteral("1"));
        QProcess host;
        host.setProcessEnvironment(environment);
        host.start(QStringLiteral(NORVELANTA_BINARY), {});
        ASSERT_TRUE(host.waitForStarted());

        QByteArray out;
        unsigned long window = 0;
        const QDeadlineTimer deadline(10s);
        while ((window == 0 || (asked && !out.contains("first-frame\n"))) && host.state() == QProcess::Running &&
               !deadline.hasExpired()) {
            host.waitForReadyRead(50);
            out += host.readAllStandardOutput();
            if (window == 0) window = x11.findMappedWindow(QStringLiteral("Norvelanta"), host.processId());
        }
        ASSERT_NE(window, 0u);
        ASSERT_TRUE(x11.sendDeleteWindow(window));
        ASSERT_TRUE(host.waitForFinished(20000)); // see the first exit test
        out += host.readAllStandardOutput();
        EXPECT_EQ(out.count("first-frame\n"), asked ? 1 : 0) << out.toStdString();
    }
}

// At its first frame the host has mapped what the first screen needs and
// not the rest: the heavy stacks are modules, libmicrohttpd (with GnuTLS)
// comes with the media module, and no image plugin is loaded to
// read the app's own PNGs. The backend is a closed loopback port, as in the
// cold-start benchmark.
TEST(HostFirstFrameTest, MapsNothingTheFirstScreenDoesNotUse) {
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        if (qEnvironmentVariable("CI") == QLatin1String("true"))
            FAIL() << "DISPLAY is not set; run the display tests under xvfb-run";
        GTEST_SKIP() << "DISPLAY is not set";
    }
    const X11Client x11;
    ASSERT_TRUE(x11.isOpen());
    const QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    QProcessEnvironment environment = environmentFor(QStringLiteral("xcb"));
    environment.insert(QStringLiteral("NORVELANTA_REPORT_FIRST_FRAME"), QStringLiteral("1"));
    environment.insert(QStringLiteral("NORVELANTA_BASE_URL"), QStringLiteral("http://127.0.0.1:1"));
    environment.insert(QStringLiteral("NORVELANTA_REMOTE_CONFIG_ENDPOINT"), QStringLiteral("http://127.0.0.1:1"));
    // A first start: nothing stored.
    for (const char *folder : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
        environment.insert(QString::fromLatin1(folder), home.filePath(QString::fromLatin1(folder)));
    QProcess host;
    host.setProcessEnvironment(environment);
    host.start(QStringLiteral(NORVELANTA_BINARY), {});
    ASSERT_TRUE(host.waitForStarted());

    QByteArray out;
    QByteArray mapped;
    unsigned long window = 0;
    const QDeadlineTimer deadline(10s);
    while ((window == 0 || mapped.isEmpty()) && host.state() == QProcess::Running && !deadline.hasExpired()) {
        host.waitForReadyRead(50);
        out += host.readAllStandardOutput();
        if (mapped.isEmpty() && out.contains("first-frame\n")) {
            QFile maps(QStringLiteral("/proc/%1/maps").arg(host.processId()));
            if (maps.open(QIODevice::ReadOnly)) mapped = maps.readAll();
        }
        if (window == 0) window = x11.findMappedWindow(QStringLiteral("Norvelanta"), host.processId());
    }
    ASSERT_NE(window, 0u) << host.readAllStandardError().toStdString();
    ASSERT_TRUE(x11.sendDeleteWindow(window));
    ASSERT_TRUE(host.waitForFinished(20000)); // see the first exit test
    ASSERT_FALSE(mapped.isEmpty()) << "no first frame: " << out.toStdString();

    EXPECT_TRUE(mapped.contains("/libapp.so"));
    for (const char *library : {"libQt6WebEngine", "libQt6Pdf", "libmpv", "libapp_web", "libapp_pdf", "libapp_media",
                                "libmicrohttpd", "libgnutls", "/imageformats/"})
        EXPECT_FALSE(mapped.contains(library)) << library << " is mapped";
}

struct BrokenData {
    const char *name;
    const char *image; // empty: no data folder at all
    const char *message;
};

class HostFailureTest : public testing::TestWithParam<BrokenData> {};

TEST_P(HostFailureTest, ExitsWithOneAndSaysWhy) {
    const HostCopy copy(QString::fromUtf8(GetParam().image));
    ASSERT_TRUE(copy.isValid());

    const HostRun run = runOffscreen(copy.program(), {});

    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.status, QProcess::NormalExit);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains(QLatin1String("Failed to create view controller.\nnorvelanta: ")) &&
                run.err.contains(QLatin1String(GetParam().message)))
        << run.err.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    BrokenDataFolders, HostFailureTest,
    testing::Values(BrokenData{"NoImage", "", "no application image"},
                    BrokenData{"ImageWithoutEntryPoint", FAKE_IMAGE_WITHOUT_ENTRY,
                               "has no entry point norvelanta_app_main"},
                    BrokenData{"ImageWithoutRoot", FAKE_IMAGE_WITHOUT_ROOT, "no root widget"}),
    [](const testing::TestParamInfo<BrokenData> &info) { return std::string(info.param.name); });

// Qt's own options among them too: the application gets what the user typed.
TEST(HostArgumentsTest, PassesEveryArgumentAfterTheProgramNameAsUtf8) {
    const HostCopy copy(QStringLiteral(FAKE_IMAGE_WITHOUT_ROOT));
    ASSERT_TRUE(copy.isValid());
    const QStringList arguments{QStringLiteral("norvelanta://course/a b"), QString(),
                                QStringLiteral("دورة"), QStringLiteral("-style"),
                                QStringLiteral("fusion"), QStringLiteral("-reverse")};

    const HostRun run = runOffscreen(copy.program(), arguments);

    ASSERT_TRUE(run.finished);
    QString expected;
    for (const QString &argument : arguments)
        expected += QStringLiteral("argument %1\n").arg(QString::fromLatin1(argument.toUtf8().toHex()));
    expected += QStringLiteral("end\n");
    EXPECT_EQ(run.out.toStdString(), expected.toStdString()) << run.err.toStdString();
}

// The options the host answers itself end before any application exists: a
// platform that does not exist would otherwise abort the start.
struct CommandLineCase {
    const char *name;
    QStringList arguments;
    QString expectedStart;
};

class HostCommandLineTest : public testing::TestWithParam<CommandLineCase> {};

TEST_P(HostCommandLineTest, AnswersWithoutAnApplication) {
    const HostCopy copy(QStringLiteral(FAKE_IMAGE_WITHOUT_ROOT));
    ASSERT_TRUE(copy.isValid());
    QProcess process;
    QProcessEnvironment environment = environmentFor(QStringLiteral("no-such-platform"));
    environment.remove(QStringLiteral("DISPLAY"));
    process.setProcessEnvironment(environment);
    process.start(copy.program(), GetParam().arguments);
    ASSERT_TRUE(process.waitForFinished(15000));
    const QString out = QString::fromUtf8(process.readAllStandardOutput());
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().constData();
    EXPECT_TRUE(out.startsWith(GetParam().expectedStart)) << out.toStdString();
    EXPECT_FALSE(out.contains(QStringLiteral("argument "))) << "the application ran: " << out.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Options, HostCommandLineTest,
    testing::Values(
        CommandLineCase{"Version", {QStringLiteral("--version")},
                        QStringLiteral("norvelanta %1").arg(QStringLiteral(NORVELANTA_VERSION).section(QLatin1Char('+'), 0, 0))},
        CommandLineCase{"ShortVersion", {QStringLiteral("-v")}, QStringLiteral("norvelanta ")},
        CommandLineCase{"Help", {QStringLiteral("--help")}, QStringLiteral("Usage: norvelanta")},
        CommandLineCase{"ShortHelp", {QStringLiteral("-h"), QStringLiteral("norvelanta://course/x")},
                        QStringLiteral("Usage: norvelanta")}),
    [](const testing::TestParamInfo<CommandLineCase> &info) { return std::string(info.param.name); });

TEST(HostCommandLineTest, HelpNamesTheLinkScheme) {
    const HostCopy copy(QStringLiteral(FAKE_IMAGE_WITHOUT_ROOT));
    ASSERT_TRUE(copy.isValid());
    const HostRun run = runOffscreen(copy.program(), {QStringLiteral("--help")});
    ASSERT_TRUE(run.finished);
    EXPECT_TRUE(run.out.contains(QStringLiteral(NORVELANTA_LINK_SCHEME ":"))) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("--version"))) << run.out.toStdString();
}

// An option after a link is the application's, as any argument after the
// first is.
TEST(HostCommandLineTest, AnOptionAfterTheFirstArgumentGoesToTheApplication) {
    const HostCopy copy(QStringLiteral(FAKE_IMAGE_WITHOUT_ROOT));
    ASSERT_TRUE(copy.isValid());
    const HostRun run = runOffscreen(copy.program(), {QStringLiteral("norvelanta://course/x"), QStringLiteral("--help")});
    ASSERT_TRUE(run.finished);
    EXPECT_TRUE(run.out.contains(QStringLiteral("argument %1\n").arg(QString::fromLatin1(QByteArray("--help").toHex()))))
        << run.out.toStdString();
}

// Bytes that are not UTF-8 cannot go through QProcess's text arguments, so
// a shell hands them over.
TEST(HostArgumentsTest, AnArgumentThatIsNotUtf8ArrivesEmpty) {
    const HostCopy copy(QStringLiteral(FAKE_IMAGE_WITHOUT_ROOT));
    ASSERT_TRUE(copy.isValid());

    const HostRun run = runOffscreen(QStringLiteral("/bin/sh"),
                                     {QStringLiteral("-c"),
                                      QStringLiteral("exec \"$0\" before \"$(printf 'a\\377b')\" after"),
                                      copy.program()});

    ASSERT_TRUE(run.finished);
    const QString expected = QStringLiteral("argument %1\nargument \nargument %2\nend\n")
                                 .arg(QString::fromLatin1(QByteArray("before").toHex()),
                                      QString::fromLatin1(QByteArray("after").toHex()));
    EXPECT_EQ(run.out.toStdString(), expected.toStdString()) << run.err.toStdString();
}

// The data folder is the one beside the program, wherever it is started
// from: an image planted in the working folder is never loaded.
TEST(HostDataFolderTest, FindsItsImageBesideItselfFromAnotherFolder) {
    const HostCopy copy(QStringLiteral(FAKE_IMAGE_WITHOUT_ROOT));
    ASSERT_TRUE(copy.isValid());
    QTemporaryDir elsewhere;
    ASSERT_TRUE(elsewhere.isValid());
    ASSERT_TRUE(QDir(elsewhere.path()).mkdir(QStringLiteral("data")));
    ASSERT_TRUE(QFile::copy(QStringLiteral(FAKE_IMAGE_WITH_ROOT), elsewhere.filePath(QStringLiteral("data/libapp.so"))));

    const HostRun run = runOffscreen(copy.program(), {}, elsewhere.path());

    ASSERT_TRUE(run.finished);
    // The image beside the host runs (it prints its arguments and makes no
    // root); the planted one would have made a window.
    EXPECT_EQ(run.out.toStdString(), "end\n");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains(QLatin1String("no root widget"))) << run.err.toStdString();
}

// Another thread may read the environment at any time, and changing it then
// is undefined: what the host sets (the web engine's sandbox as root) is
// there before its first thread starts.
TEST(HostEnvironmentTest, IsSetBeforeTheFirstThreadStarts) {
    if (geteuid() != 0) GTEST_SKIP() << "the host sets nothing unless it runs as root";
    const HostCopy copy(QStringLiteral(FAKE_IMAGE_WITHOUT_ROOT));
    ASSERT_TRUE(copy.isValid());
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString out = dir.filePath(QStringLiteral("first-thread.txt"));

    QProcess process;
    QProcessEnvironment environment = environmentFor(QStringLiteral("offscreen"));
    environment.remove(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"));
    environment.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(FIRST_THREAD_PROBE));
    environment.insert(QStringLiteral("FIRST_THREAD_PROBE_OUT"), out);
    environment.insert(QStringLiteral("FIRST_THREAD_PROBE_NAMES"), QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"));
    process.setProcessEnvironment(environment);
    process.start(copy.program(), {});
    ASSERT_TRUE(process.waitForFinished(15000));

    QFile seen(out);
    ASSERT_TRUE(seen.open(QIODevice::ReadOnly)) << "the host started no thread";
    EXPECT_EQ(seen.readAll().toStdString(), "QTWEBENGINE_DISABLE_SANDBOX=1\n");
}

// The host sets the process's memory policy at its start: a block as large
// as a video frame is given back to the system when freed, even after a
// larger one came and went (glibc's own policy would then keep it).
TEST(HostEnvironmentTest, FramesizedBlocksAreGivenBackInTheHost) {
#ifndef __GLIBC__
    GTEST_SKIP() << "the policy is the GNU C library's";
#endif
    const HostCopy copy(QStringLiteral(FAKE_IMAGE_WITHOUT_ROOT));
    ASSERT_TRUE(copy.isValid());
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString out = dir.filePath(QStringLiteral("memory.txt"));

    QProcess process;
    QProcessEnvironment environment = environmentFor(QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(FIRST_THREAD_PROBE));
    environment.insert(QStringLiteral("MEMORY_PROBE_OUT"), out);
    process.setProcessEnvironment(environment);
    process.start(copy.program(), {});
    ASSERT_TRUE(process.waitForFinished(15000));

    QFile seen(out);
    ASSERT_TRUE(seen.open(QIODevice::ReadOnly)) << "the host did not end normally";
    EXPECT_EQ(seen.readAll().trimmed().toStdString(), "given back");
}

struct WebViewRun {
    int exitCode = -1;
    QString out;
    QString err;
    bool requested = false;
};

// Starts the host with the web view image on a page that runs a script;
// sandbox is the QTWEBENGINE_DISABLE_SANDBOX value to start with, or null
// for none at all.
WebViewRun runWebView(const char *sandbox) {
    norvelanta::fixture::Server server;
    norvelanta::fixture::Reply page = norvelanta::fixture::Reply::text(
        "<!DOCTYPE html><html><head><title>started</title></head><body>"
        "<script>document.title = 'script ran';</script></body></html>");
    page.contentType = "text/html";
    server.reply("GET", "/page", page);
    const HostCopy copy(QStringLiteral(FAKE_IMAGE_WEB_VIEW));
    EXPECT_TRUE(copy.isValid());

    QProcess host;
    QProcessEnvironment environment = environmentFor(QStringLiteral("xcb"));
    environment.remove(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"));
    if (sandbox != nullptr)
        environment.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QString::fromLatin1(sandbox));
    host.setProcessEnvironment(environment);
    host.start(copy.program(), {QString::fromStdString(server.url("/page"))});
    WebViewRun run;
    EXPECT_TRUE(host.waitForFinished(60000)) << "the page never finished loading";
    run.exitCode = host.exitCode();
    run.out = QString::fromUtf8(host.readAllStandardOutput());
    run.err = QString::fromUtf8(host.readAllStandardError());
    run.requested = !server.requests().empty();
    return run;
}

bool skipWithoutDisplay() {
    if (!qEnvironmentVariableIsEmpty("DISPLAY")) return false;
    if (qEnvironmentVariable("CI") == QLatin1String("true"))
        ADD_FAILURE() << "DISPLAY is not set; run the display tests under xvfb-run";
    return true;
}

const QLatin1String kSandboxOffLine("running as root, the web engine's sandbox is off");

// Started by the host, a web view works without the warning QtWebEngine
// gives when GL contexts were not shared before the application was made.
// The sandbox variable set by the user is left as it is, and nothing is said.
TEST(HostWebViewTest, APageLoadsInAWebViewAfterStartUp) {
    if (skipWithoutDisplay()) GTEST_SKIP() << "DISPLAY is not set";

    const WebViewRun run = runWebView("1");

    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains(QLatin1String("loaded true "))) << run.out.toStdString() << run.err.toStdString();
    EXPECT_FALSE(run.err.contains(QLatin1String("initialized from a plugin"))) << run.err.toStdString();
    EXPECT_FALSE(run.err.contains(kSandboxOffLine)) << run.err.toStdString();
    EXPECT_TRUE(run.requested);
}

// As root the web engine would end the process at its first view; the host
// turns its sandbox off itself and says so once.
TEST(HostWebViewTest, APageLoadsAsRootWithoutTheSandboxVariable) {
    if (skipWithoutDisplay()) GTEST_SKIP() << "DISPLAY is not set";
    if (geteuid() != 0) GTEST_SKIP() << "not running as root";

    const WebViewRun run = runWebView(nullptr);

    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains(QLatin1String("loaded true "))) << run.out.toStdString() << run.err.toStdString();
    EXPECT_EQ(run.err.count(kSandboxOffLine), 1) << run.err.toStdString();
    EXPECT_TRUE(run.requested);
}

} // namespace

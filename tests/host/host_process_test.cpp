#include <gtest/gtest.h>

#include <chrono>

#include <QDeadlineTimer>
#include <QProcess>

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
HostRun runOffscreen(const QString &program, const QStringList &arguments) {
    QProcess process;
    process.setProcessEnvironment(environmentFor(QStringLiteral("offscreen")));
    process.start(program, arguments);
    HostRun run;
    run.finished = process.waitForFinished(15000);
    run.status = process.exitStatus();
    run.exitCode = process.exitCode();
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

TEST(HostWindowTest, ShowsItsWindowAndExitsWithZeroWhenTheWindowManagerClosesIt) {
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        if (qEnvironmentVariable("CI") == QLatin1String("true"))
            FAIL() << "DISPLAY is not set; run the display tests under xvfb-run";
        GTEST_SKIP() << "DISPLAY is not set";
    }
    const X11Client x11;
    ASSERT_TRUE(x11.isOpen()) << "cannot open the display " << qgetenv("DISPLAY").constData();

    QProcess host;
    host.setProcessEnvironment(environmentFor(QStringLiteral("xcb")));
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
    EXPECT_EQ(x11.size(window), QSize(1280, 720));

    ASSERT_TRUE(x11.sendDeleteWindow(window));
    ASSERT_TRUE(host.waitForFinished(5000)) << "the host kept running after its window closed";
    EXPECT_EQ(host.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(host.exitCode(), 0) << host.readAllStandardError().toStdString();
}

// The cold-start benchmark's marker: one line on the first painted frame,
// only when asked for.
TEST(HostWindowTest, ReportsItsFirstFrameOnlyWhenAsked) {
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
        ASSERT_TRUE(host.waitForFinished(5000));
        out += host.readAllStandardOutput();
        EXPECT_EQ(out.count("first-frame\n"), asked ? 1 : 0) << out.toStdString();
    }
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
    EXPECT_TRUE(run.err.contains(QLatin1String("norvelanta: ")) &&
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

} // namespace

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "host_copy.h"

namespace {

// Two real starts of the host on one display, with a runtime folder of the
// test's own so that no other run of the app takes part.
class SingleInstanceTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("DISPLAY")) {
            if (qEnvironmentVariable("CI") == QLatin1String("true"))
                FAIL() << "DISPLAY is not set; run the display tests under xvfb-run";
            GTEST_SKIP() << "DISPLAY is not set";
        }
        ASSERT_TRUE(host.isValid());
        ASSERT_TRUE(runtime.isValid());
        QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    }

    QString socketPath() const {
        static const QRegularExpression unsafe(QStringLiteral("[^A-Za-z0-9._-]"));
        return runtime.filePath(QStringLiteral(NORVELANTA_APP_ID "-") +
                                qEnvironmentVariable("DISPLAY").replace(unsafe, QStringLiteral("_")));
    }

    void start(QProcess &process, const QStringList &arguments) {
        process.setProcessEnvironment(environment);
        process.start(host.program(), arguments);
        ASSERT_TRUE(process.waitForStarted());
    }

    // Waits until the running host's stdout holds `line`.
    static bool waitForLine(QProcess &process, QByteArray &out, const QByteArray &line) {
        const QDeadlineTimer deadline(10000);
        while (!out.split('\n').contains(line) && !deadline.hasExpired()) {
            if (process.state() != QProcess::Running) return false;
            process.waitForReadyRead(100);
            out += process.readAllStandardOutput();
        }
        return out.split('\n').contains(line);
    }

    // A later start: it hands over its arguments and ends with 0 before its
    // image (and so any window) is made: the image prints nothing.
    void handOver(const QStringList &arguments) {
        QProcess later;
        start(later, arguments);
        ASSERT_TRUE(later.waitForFinished(10000));
        EXPECT_EQ(later.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(later.exitCode(), 0) << later.readAllStandardError().toStdString();
        EXPECT_EQ(later.readAllStandardOutput(), QByteArray());
    }

    // Starts the first instance and waits until its image runs.
    void startFirst(QProcess &first, QByteArray &out) {
        start(first, {QStringLiteral("one")});
        ASSERT_TRUE(waitForLine(first, out, "end")) << first.readAllStandardError().toStdString();
    }

    HostCopy host{QStringLiteral(FAKE_IMAGE_WITH_ROOT)};
    QTemporaryDir runtime;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
};

TEST_F(SingleInstanceTest, ALaterStartHandsItsLinkToTheFirstAndEnds) {
    QProcess first;
    QByteArray out;
    start(first, {QStringLiteral("one")});
    ASSERT_TRUE(waitForLine(first, out, "end")) << first.readAllStandardError().toStdString();
    const QFileInfo socket(socketPath());
    ASSERT_TRUE(socket.exists()) << socketPath().toStdString();
    EXPECT_EQ(socket.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
              QFile::Permissions());

    const QByteArray link = "norvelanta://course?slug=x";
    handOver({QString::fromUtf8(link)});
    EXPECT_TRUE(waitForLine(first, out, "received " + link.toHex())) << out.toStdString();
    EXPECT_EQ(first.state(), QProcess::Running);

    first.kill();
    first.waitForFinished();
}

// Once the first instance has taken the link, nothing keeps the later start:
// it ends at once, not after some wait of its own. The time is counted from
// the moment the first instance shows the link, so the later start's own
// start-up, which a busy machine slows, is not in it.
TEST_F(SingleInstanceTest, ALaterStartEndsAsSoonAsTheFirstHasTakenItsLink) {
    QProcess first;
    QByteArray out;
    startFirst(first, out);

    const QByteArray link = "norvelanta://course?slug=quick";
    QProcess later;
    start(later, {QString::fromUtf8(link)});
    const QDeadlineTimer deadline(20000);
    QElapsedTimer sinceTaken;
    while (!deadline.hasExpired() && later.state() == QProcess::Running) {
        if (!sinceTaken.isValid()) {
            first.waitForReadyRead(20);
            out += first.readAllStandardOutput();
            if (out.split('\n').contains("received " + link.toHex())) sinceTaken.start();
        }
        later.waitForFinished(20);
    }
    ASSERT_EQ(later.state(), QProcess::NotRunning);
    const qint64 lingered = sinceTaken.isValid() ? sinceTaken.elapsed() : 0;
    EXPECT_LT(lingered, 1500) << "the later start went on after its link was taken";
    EXPECT_EQ(later.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(later.exitCode(), 0) << later.readAllStandardError().toStdString();
    EXPECT_TRUE(waitForLine(first, out, "received " + link.toHex())) << out.toStdString();

    first.kill();
    first.waitForFinished();
}

// Arguments the first instance refuses (over its message limit) are not
// reported as handed over: the later start fails and says so.
TEST_F(SingleInstanceTest, ALaterStartWhoseArgumentsAreNotTakenEndsWithAnError) {
    QProcess first;
    QByteArray out;
    startFirst(first, out);

    QProcess later;
    start(later, {QString(40000, QLatin1Char('x'))});
    ASSERT_TRUE(later.waitForFinished(20000));
    EXPECT_EQ(later.exitStatus(), QProcess::NormalExit);
    EXPECT_NE(later.exitCode(), 0);
    EXPECT_TRUE(later.readAllStandardError().contains("did not take the arguments"));
    EXPECT_EQ(later.readAllStandardOutput(), QByteArray()); // no image, no window

    // The first instance is unharmed and takes the next one.
    EXPECT_EQ(first.state(), QProcess::Running);
    handOver({QStringLiteral("norvelanta://after")});
    EXPECT_TRUE(waitForLine(first, out, "received " + QByteArray("norvelanta://after").toHex())) << out.toStdString();
    EXPECT_FALSE(out.contains("received 7878")) << "the refused arguments reached the app";

    first.kill();
    first.waitForFinished();
}

TEST_F(SingleInstanceTest, TheSocketOfACrashedRunIsReplaced) {
    {
        QProcess crashed;
        QByteArray out;
        start(crashed, {});
        ASSERT_TRUE(waitForLine(crashed, out, "end"));
        crashed.kill();
        crashed.waitForFinished();
    }
    ASSERT_TRUE(QFileInfo::exists(socketPath())) << "a killed run leaves its socket";

    QProcess next;
    QByteArray out;
    start(next, {});
    ASSERT_TRUE(waitForLine(next, out, "end")) << next.readAllStandardError().toStdString();
    handOver({QStringLiteral("norvelanta://b")});
    EXPECT_TRUE(waitForLine(next, out, "received " + QByteArray("norvelanta://b").toHex())) << out.toStdString();
    next.kill();
    next.waitForFinished();
}

} // namespace

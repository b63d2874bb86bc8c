#include <gtest/gtest.h>

#include <QDeadlineTimer>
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

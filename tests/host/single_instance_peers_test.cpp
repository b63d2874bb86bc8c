// The first instance's side of the single-instance socket, in this process:
// what it does with peers that do not hand over properly. A later start's
// blocking hand-over runs on a thread of its own, so that this thread's
// event loop can serve it.
#include <gtest/gtest.h>

#include <future>
#include <memory>
#include <vector>

#include <QDataStream>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>

#include "host/single_instance.h"
#include "support/wait_until.h"

namespace {

using norvelanta::test::waitUntil;
using HandOver = host::SingleInstance::HandOver;

// Fixture whose first instance listens on a socket path inside a fresh temporary folder, with a
// 200 ms peer timeout and at most four peers held, so the drop rules show within a short wait.
class SingleInstancePeersTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        ASSERT_TRUE(first.listen());
    }

    // A later start's hand-over, answered by this thread's loop.
    HandOver handOver(const QStringList &arguments) {
        // If the task has not ended after 20 s, the test fails and NoInstance is returned, but the
        // std::async future's destructor still waits for the thread to finish.
        std::future<HandOver> result = std::async(std::launch::async, [name = name(), arguments] {
            host::SingleInstance later(name);
            return later.handOver(arguments);
        });
        const bool ended = waitUntil(
            [&] { return result.wait_for(std::chrono::seconds(0)) == std::future_status::ready; },
            std::chrono::seconds(20));
        EXPECT_TRUE(ended);
        return ended ? result.get() : HandOver::NoInstance;
    }

    // The socket name is a path in this test's own folder, so no other run of the app shares it.
    QString name() const { return folder.filePath(QStringLiteral("instance")); }

    QTemporaryDir folder;
    host::SingleInstance::Limits limits{.peerTimeoutMs = 200, .maxPeers = 4};
    // Declared after folder and limits, so both are built before it; its initialiser reads name()
    // and limits.
    host::SingleInstance first{name(), limits};
};

// Three peers connect and send unfinished messages; the instance must disconnect each after its
// timeout and emit nothing.
TEST_F(SingleInstancePeersTest, APeerThatDoesNotFinishItsMessageSoonIsDropped) {
    QSignalSpy received(&first, &host::SingleInstance::argumentsReceived);
    // A start's message of one argument, of which the peers send nothing, a
    // part, or all but the last byte.
    QByteArray message;
    {
        QDataStream out(&message, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_6_4);
        // The leading 32-bit word and the list are written as they stand; the peers below only
        // ever send part of these bytes.
        out << quint32(0x4e524c31) << QStringList{QStringLiteral("norvelanta://course?slug=x")};
    }
    // Nothing, the first six bytes, and all but the last byte: each leaves the message unfinished,
    // so none may be delivered.
    const QByteArray sent[] = {QByteArray(), message.left(6), message.left(message.size() - 1)};
    std::vector<std::unique_ptr<QLocalSocket>> peers;
    for (const QByteArray &bytes : sent) {
        auto peer = std::make_unique<QLocalSocket>();
        peer->connectToServer(name());
        ASSERT_TRUE(peer->waitForConnected(2000));
        peer->write(bytes);
        peer->flush();
        peers.push_back(std::move(peer));
    }
    // All three must first be counted as held, so the drop that follows comes from the timeout and
    // not from refusal at connect.
    ASSERT_TRUE(waitUntil([&] { return first.peerCount() == 3; }));

    // A dropped peer's socket goes unconnected, and the server's count falls back to zero once all
    // are gone.
    EXPECT_TRUE(waitUntil([&] {
        for (const auto &peer : peers)
            if (peer->state() != QLocalSocket::UnconnectedState) return false;
        return first.peerCount() == 0;
    }));
    EXPECT_EQ(received.size(), 0);

    // The instance still takes a proper hand-over.
    EXPECT_EQ(handOver({QStringLiteral("norvelanta://b")}), HandOver::Taken);
    ASSERT_EQ(received.size(), 1);
    EXPECT_EQ(received.first().first().toStringList(), QStringList{QStringLiteral("norvelanta://b")});
}

// Forty connections against a cap of four: processing events after each lets the server accept or
// drop, and the highest count seen must stay within the cap yet reach at least one.
TEST_F(SingleInstancePeersTest, PeersBeyondTheCapAreDroppedAtOnce) {
    std::vector<std::unique_ptr<QLocalSocket>> peers;
    int mostHeld = 0;
    for (int i = 0; i < 40; ++i) {
        auto peer = std::make_unique<QLocalSocket>();
        peer->connectToServer(name());
        ASSERT_TRUE(peer->waitForConnected(2000));
        peers.push_back(std::move(peer));
        QCoreApplication::processEvents();
        mostHeld = std::max(mostHeld, first.peerCount());
    }
    ASSERT_TRUE(waitUntil([&] {
        mostHeld = std::max(mostHeld, first.peerCount());
        int open = 0;
        for (const auto &peer : peers)
            open += peer->state() != QLocalSocket::UnconnectedState;
        return open == 0;
    }));
    EXPECT_LE(mostHeld, limits.maxPeers);
    EXPECT_GE(mostHeld, 1);
    EXPECT_TRUE(waitUntil([&] { return first.peerCount() == 0; }));
}

// A 40000-character argument makes a message over the instance's limit; it reports NotTaken and
// emits nothing, while the next small hand-over is still taken.
TEST_F(SingleInstancePeersTest, AHandOverOverTheMessageLimitIsNotTaken) {
    QSignalSpy received(&first, &host::SingleInstance::argumentsReceived);
    EXPECT_EQ(handOver({QString(40000, QLatin1Char('x'))}), HandOver::NotTaken);
    EXPECT_EQ(received.size(), 0);
    EXPECT_EQ(handOver({QStringLiteral("norvelanta://small")}), HandOver::Taken);
    EXPECT_EQ(received.size(), 1);
}

// With no server at the path, handOver reports NoInstance, which tells this start that it is the
// first.
TEST(SingleInstanceAlone, AHandOverWithNobodyListeningMakesThisStartTheFirst) {
    QTemporaryDir folder;
    host::SingleInstance alone(folder.filePath(QStringLiteral("nobody")));
    EXPECT_EQ(alone.handOver({QStringLiteral("x")}), HandOver::NoInstance);
}

} // namespace

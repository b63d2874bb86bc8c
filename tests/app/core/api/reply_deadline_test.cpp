#include "core/api/reply_deadline.h"

#include <vector>

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <gtest/gtest.h>

#include "support/fixture_server.h"
#include "support/qt_fixture.h"
#include "support/run_task.h"
#include "support/wait_until.h"

using namespace std::chrono_literals;
using norvelanta::fixture::Reply;
using norvelanta::fixture::Server;
using norvelanta::test::runTask;

namespace {

// A reply of the test's own from a server on loopback, and the clock its
// deadline runs on.
struct DeadlineFixture {
    Server server;
    QNetworkAccessManager network;
    std::shared_ptr<state::FakeClock> clock = std::make_shared<state::FakeClock>();

    QNetworkReply *get(std::string_view path)
    {
        return network.get(QNetworkRequest(norvelanta::test::serverUrl(server, path)));
    }
};

TEST(ReplyDeadline, FallsDueOnTheInjectedClockAndEndsAReplyStillRunning)
{
    DeadlineFixture f;
    f.server.reply("GET", "/stalled", Reply::stalled());
    QNetworkReply *reply = f.get("/stalled");
    int expired = 0;
    ReplyDeadline deadline(reply, f.clock, [&] { ++expired; });
    deadline.set(0ms);  // none
    EXPECT_FALSE(deadline.active());
    deadline.set(10s);
    ASSERT_TRUE(runTask(norvelanta::test::untilRequests(f.server, 1)));

    f.clock->advance(10s - 1ms);
    EXPECT_EQ(expired, 0);
    EXPECT_FALSE(reply->isFinished());
    f.clock->advance(1ms);
    EXPECT_EQ(expired, 1);
    EXPECT_TRUE(reply->isFinished());
    EXPECT_EQ(reply->error(), QNetworkReply::OperationCanceledError);
    EXPECT_EQ(f.clock->activeTimers(), 0);
}

// The owner of a reply resumes a turn after its `finished`: a deadline
// falling due meanwhile must not fail an answer that came whole.
TEST(ReplyDeadline, StopsWhenItsReplyFinishes)
{
    DeadlineFixture f;
    f.server.reply("GET", "/quick", Reply::json(R"({"ok":true})"));
    QNetworkReply *reply = f.get("/quick");
    int expired = 0;
    ReplyDeadline deadline(reply, f.clock, [&] { ++expired; }, [](std::chrono::milliseconds) { return 0ms; });
    deadline.set(10s);
    int timersAtFinish = -1;
    QObject::connect(reply, &QNetworkReply::finished, reply, [&] {
        timersAtFinish = f.clock->activeTimers();
        f.clock->advance(1h);
    });
    ASSERT_TRUE(norvelanta::test::waitUntil([&] { return reply->isFinished(); }));
    EXPECT_EQ(timersAtFinish, 0);
    EXPECT_EQ(expired, 0);
    EXPECT_EQ(reply->error(), QNetworkReply::NoError);
    EXPECT_EQ(reply->readAll(), QByteArray(R"({"ok":true})"));

    // Gone with its object: nothing fires for a deadline let go.
    f.server.reply("GET", "/stalled", Reply::stalled());
    QNetworkReply *stalled = f.get("/stalled");
    {
        ReplyDeadline dropped(stalled, f.clock, [&] { ++expired; });
        dropped.set(1s);
    }
    f.clock->advance(1h);
    EXPECT_EQ(expired, 0);
    EXPECT_FALSE(stalled->isFinished());
    stalled->abort();
}

// The time a reply has earned (a download by its bytes) moves the deadline
// on; asked with the time since set(), counted in the clock's own timers.
TEST(ReplyDeadline, TimeEarnedMovesTheDeadlineOn)
{
    DeadlineFixture f;
    f.server.reply("GET", "/stalled", Reply::stalled());
    QNetworkReply *reply = f.get("/stalled");
    int expired = 0;
    std::chrono::milliseconds earned = 15s;
    std::vector<std::chrono::milliseconds> asked;
    ReplyDeadline deadline(reply, f.clock, [&] { ++expired; }, [&](std::chrono::milliseconds sinceSet) {
        asked.push_back(sinceSet);
        return earned - sinceSet;
    });
    deadline.set(10s);
    ASSERT_TRUE(runTask(norvelanta::test::untilRequests(f.server, 1)));

    f.clock->advance(10s);
    EXPECT_EQ(expired, 0);
    f.clock->advance(5s - 1ms);
    EXPECT_EQ(expired, 0);
    earned = 20s;  // more came meanwhile
    f.clock->advance(1ms);
    EXPECT_EQ(expired, 0);
    f.clock->advance(5s);
    EXPECT_EQ(expired, 1);
    EXPECT_TRUE(reply->isFinished());
    EXPECT_EQ(asked, (std::vector<std::chrono::milliseconds>{10s, 15s, 20s}));

    // Set again, it counts from there.
    QNetworkReply *second = f.get("/stalled");
    asked.clear();
    earned = 0ms;
    ReplyDeadline again(second, f.clock, [&] { ++expired; }, [&](std::chrono::milliseconds sinceSet) {
        asked.push_back(sinceSet);
        return earned - sinceSet;
    });
    again.set(3s);
    f.clock->advance(2s);
    again.set(3s);
    f.clock->advance(3s);
    EXPECT_EQ(asked, (std::vector<std::chrono::milliseconds>{3s}));
    EXPECT_EQ(expired, 2);
    f.server.releaseStalled();
}

} // namespace

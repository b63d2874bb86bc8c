#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/core/player/fake_playback.h"
#include "core/services/application_state_source.h"
#include "features/courses/data/pending_watch_time_store.h"
#include "features/courses/presentation/viewing/pending_watch_time_sender.h"
#include "features/courses/presentation/viewing/video_watch_time_tracker.h"
#include "state/clock_provider.h"
#include "support/api_test_support.h"
#include "support/fixture_server.h"
#include "support/wait_until.h"

using norvelanta::fixture::Reply;
using norvelanta::fixture::Server;
using norvelanta::test::waitUntil;

namespace {

using namespace std::chrono_literals;

const QString kSlug = QStringLiteral("intro-c");
const std::string kWatchTimePath = "/api/v1/courses/intro-c/watch-time";

Reply watchTimeAccepted()
{
    return Reply::json(R"({"message":"ok","data":{"total_watched_seconds":100}})");
}

// A tracker of one course over the test server, on a fake clock and a
// lifecycle source the test drives; the viewing screen's part (listening,
// attaching a player) is played by the test.
struct TrackerHarness {
    TrackerHarness()
    {
        server.reply("POST", kWatchTimePath, watchTimeAccepted());
        harness.session().signIn(QStringLiteral("token"));
    }

    VideoWatchTimeTracker &open()
    {
        watch = harness.container.listen(videoWatchTimeTrackerProvider(kSlug),
                                         [](const state::Unit *, const state::Unit &) {});
        VideoWatchTimeTracker &tracker = harness.container.notifier(videoWatchTimeTrackerProvider(kSlug));
        tracker.attach(&player);
        player.setPlaying(true);
        return tracker;
    }
    // The screen goes.
    void close()
    {
        watch = {};
        harness.container.flushDisposals();
    }
    void play(int seconds) { clock->advance(std::chrono::seconds(seconds)); }

    // The "seconds" of every report the server has seen.
    std::vector<qint64> reported() const
    {
        std::vector<qint64> amounts;
        for (const auto &request : server.requests()) {
            if (request.path == kWatchTimePath)
                amounts.push_back(nlohmann::json::parse(request.body).at("seconds").get<qint64>());
        }
        return amounts;
    }
    bool waitForReports(std::size_t n)
    {
        return waitUntil([&] { return reported().size() >= n; });
    }
    // What the store keeps for the course under the signed-in learner (1).
    std::optional<qint64> stored(qint64 account = 1) const
    {
        const qint64 seconds = store()->seconds(account, kSlug);
        return seconds > 0 ? std::optional<qint64>(seconds) : std::nullopt;
    }
    std::shared_ptr<PendingWatchTimeStore> store() const
    {
        return const_cast<state::Container &>(harness.container).read(pendingWatchTimeStoreProvider);
    }
    void signInAs(qint64 account)
    {
        User user;
        user.id = account;
        harness.session().setStateForTest(SessionState{AuthData{QStringLiteral("token-%1").arg(account), user}});
    }

    Server server;
    std::shared_ptr<state::FakeClock> clock = std::make_shared<state::FakeClock>();
    std::shared_ptr<ApplicationStateSource> lifecycle = std::make_shared<ApplicationStateSource>();
    api_test::Harness harness{server, api_test::Harness::patient(),
                              {state::clockProvider.overrideWithValue(clock),
                               applicationStateSourceProvider.overrideWithValue(lifecycle)}};
    FakePlayback player;
    state::Subscription watch;
};

TEST(VideoWatchTimeTrackerTest, ReportsOnceFifteenSecondsHavePlayed)
{
    TrackerHarness t;
    VideoWatchTimeTracker &tracker = t.open();
    t.play(14);
    EXPECT_EQ(tracker.pendingSeconds(), 14);
    EXPECT_TRUE(t.reported().empty());

    t.play(1);
    ASSERT_TRUE(t.waitForReports(1));
    EXPECT_EQ(t.reported(), std::vector<qint64>{15});
    EXPECT_EQ(tracker.pendingSeconds(), 0);
    EXPECT_EQ(t.stored(), std::nullopt);
}

TEST(VideoWatchTimeTrackerTest, LeavingTheScreenReportsWhatWasCounted)
{
    TrackerHarness t;
    t.open();
    t.play(10);
    t.close();
    ASSERT_TRUE(t.waitForReports(1));
    EXPECT_EQ(t.reported(), std::vector<qint64>{10});
}

TEST(VideoWatchTimeTrackerTest, AReportAfterTheTrackerWentStillStoresAFailure)
{
    TrackerHarness t;
    t.server.reply("POST", kWatchTimePath, Reply::message("down", 500));
    t.open();
    t.play(7);
    t.close();
    ASSERT_TRUE(waitUntil([&] { return t.stored() == 7; }));
}

TEST(VideoWatchTimeTrackerTest, StoredSecondsGoOutWithTheFirstTick)
{
    TrackerHarness t;
    t.store()->add(1, kSlug, 20);
    // Another learner's seconds are theirs.
    t.store()->add(2, kSlug, 30);
    VideoWatchTimeTracker &tracker = t.open();
    EXPECT_EQ(tracker.pendingSeconds(), 20);
    t.play(1);
    ASSERT_TRUE(t.waitForReports(1));
    EXPECT_EQ(t.reported(), std::vector<qint64>{21});
    // Sent: taken from the store as soon as the report starts.
    EXPECT_EQ(t.stored(), std::nullopt);
    EXPECT_EQ(t.stored(2), 30);
}

TEST(VideoWatchTimeTrackerTest, AFailedReportKeepsItsSecondsAndThoseCountedMeanwhile)
{
    TrackerHarness t;
    t.server.reply("POST", kWatchTimePath, Reply::message("down", 500));
    VideoWatchTimeTracker &tracker = t.open();
    t.play(15);
    // Counted while the report is on its way.
    t.play(3);
    ASSERT_TRUE(waitUntil([&] { return t.stored() == 18; }));
    EXPECT_EQ(tracker.pendingSeconds(), 18);
    EXPECT_EQ(t.reported(), std::vector<qint64>{15});
}

TEST(VideoWatchTimeTrackerTest, CompletionReportsAtOnce)
{
    TrackerHarness t;
    t.open();
    t.play(5);
    t.player.setCompleted(true);
    ASSERT_TRUE(t.waitForReports(1));
    EXPECT_EQ(t.reported(), std::vector<qint64>{5});
}

TEST(VideoWatchTimeTrackerTest, PausedOrBufferingOrCompletedOrOffScreenTicksCountNothing)
{
    TrackerHarness t;
    VideoWatchTimeTracker &tracker = t.open();
    t.player.setPlaying(false);
    t.play(20);
    EXPECT_EQ(tracker.pendingSeconds(), 0);

    t.player.setPlaying(true);
    t.player.setBuffering(true);
    t.play(20);
    EXPECT_EQ(tracker.pendingSeconds(), 0);

    t.player.setBuffering(false);
    t.play(2);
    EXPECT_EQ(tracker.pendingSeconds(), 2);

    // Under another page: playing or not, nothing counts.
    tracker.setOnScreen(false);
    t.play(20);
    EXPECT_EQ(tracker.pendingSeconds(), 2);
    tracker.setOnScreen(true);
    t.play(1);
    EXPECT_EQ(tracker.pendingSeconds(), 3);
}

TEST(VideoWatchTimeTrackerTest, AnInactiveApplicationReports)
{
    TrackerHarness t;
    t.open();
    t.play(4);
    // An active application reports nothing.
    t.lifecycle->setState(Qt::ApplicationInactive);
    ASSERT_TRUE(t.waitForReports(1));
    EXPECT_EQ(t.reported(), std::vector<qint64>{4});
}

// Quitting stores the seconds counted since the last report at once; the
// amount of the report in flight is stored back only when that report
// fails: one that reached the server is never sent again.
TEST(VideoWatchTimeTrackerTest, QuittingMidReportStoresTheNewSecondsAndTheAmountInFlightOnlyIfItFails)
{
    const struct {
        const char *name;
        int status;
        qint64 stored;
    } rows[] = {{"the report succeeds", 200, 3}, {"the report fails", 500, 18}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        TrackerHarness t;
        t.server.reply("POST", kWatchTimePath,
                       Reply::stalled(R"({"message":"ok","data":{"total_watched_seconds":1}})", row.status));
        t.open();
        t.play(15);
        ASSERT_TRUE(waitUntil([&] { return t.server.stalledCount() == 1; }));
        t.play(3);

        t.lifecycle->quit();
        EXPECT_EQ(t.stored(), 3);

        // The late answer settles the amount in flight; nothing more goes out.
        t.server.releaseStalled();
        ASSERT_TRUE(waitUntil([&] { return t.stored() == row.stored; }));
        t.play(20);
        t.close();
        QCoreApplication::processEvents();
        EXPECT_FALSE(waitUntil([&] { return t.reported().size() > 1; }, 300ms));
        EXPECT_EQ(t.stored(), row.stored);
    }
}

TEST(VideoWatchTimeTrackerTest, LeavingMidReportSendsTheRestOnceThatReportEnds)
{
    TrackerHarness t;
    t.server.reply("POST", kWatchTimePath, Reply::stalled(R"({"message":"ok","data":{"total_watched_seconds":1}})"));
    t.open();
    t.play(15);
    ASSERT_TRUE(waitUntil([&] { return t.server.stalledCount() == 1; }));
    t.play(4);
    t.close();
    EXPECT_EQ(t.reported(), std::vector<qint64>{15});

    t.server.reply("POST", kWatchTimePath, watchTimeAccepted());
    t.server.releaseStalled();
    ASSERT_TRUE(t.waitForReports(2));
    EXPECT_EQ(t.reported(), (std::vector<qint64>{15, 4}));
    EXPECT_FALSE(waitUntil([&] { return t.reported().size() > 2; }, 300ms));
    EXPECT_EQ(t.stored(), std::nullopt);
}

// The server ended the session mid-lesson: nothing is reported without it,
// and the seconds wait for the account that watched, through another
// account's session, until that account signs in again; then they go out
// once.
TEST(VideoWatchTimeTrackerTest, SecondsOfAnEndedSessionReachTheServerWhenTheSameAccountSignsInAgain)
{
    TrackerHarness t;
    (void)t.harness.container.read(pendingWatchTimeSenderProvider);
    t.open();
    t.play(12);
    t.harness.session().setStateForTest(SessionState{});
    t.close();
    ASSERT_TRUE(waitUntil([&] { return t.stored() == 12; }));
    EXPECT_TRUE(t.reported().empty());

    t.signInAs(2);
    QCoreApplication::processEvents();
    EXPECT_FALSE(waitUntil([&] { return !t.reported().empty(); }, 300ms));
    EXPECT_EQ(t.stored(), 12);

    t.signInAs(1);
    ASSERT_TRUE(t.waitForReports(1));
    EXPECT_EQ(t.reported(), std::vector<qint64>{12});
    EXPECT_EQ(t.stored(), std::nullopt);
    // Signing in once more sends nothing again.
    t.harness.session().setStateForTest(SessionState{});
    t.signInAs(1);
    EXPECT_FALSE(waitUntil([&] { return t.reported().size() > 1; }, 300ms));
}

// At start with a stored session the kept seconds go out; a refused report
// keeps them for the next try; a course whose viewer is open is left to its
// tracker, which sends them with its own.
TEST(VideoWatchTimeTrackerTest, KeptSecondsGoOutAtStartAndStayWhenRefused)
{
    TrackerHarness t;
    t.store()->add(1, kSlug, 9);
    t.server.reply("POST", kWatchTimePath, Reply::message("down", 500));
    (void)t.harness.container.read(pendingWatchTimeSenderProvider);
    ASSERT_TRUE(t.waitForReports(1));
    ASSERT_TRUE(waitUntil([&] { return t.stored() == 9; }));

    t.server.reply("POST", kWatchTimePath, watchTimeAccepted());
    VideoWatchTimeTracker &tracker = t.open();
    EXPECT_EQ(tracker.pendingSeconds(), 9);
    t.harness.session().setStateForTest(SessionState{});
    t.signInAs(1);
    QCoreApplication::processEvents();
    EXPECT_FALSE(waitUntil([&] { return t.reported().size() > 1; }, 300ms)) << "the open viewer's, not the sender's";
    t.play(1);
    t.close();
    ASSERT_TRUE(t.waitForReports(2));
    EXPECT_EQ(t.reported(), (std::vector<qint64>{9, 10}));
    EXPECT_EQ(t.stored(), std::nullopt);
}

} // namespace

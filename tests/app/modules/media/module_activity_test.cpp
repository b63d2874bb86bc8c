#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <condition_variable>
#include <mutex>

#include "modules/media/module_activity.h"

namespace {

// A thread body held at its start until let go.
struct Gate {
    std::mutex mutex;
    std::condition_variable changed;
    bool open = false;

    void wait() {
        std::unique_lock lock(mutex);
        changed.wait(lock, [this] { return open; });
    }
    void letGo() {
        {
            const std::lock_guard lock(mutex);
            open = true;
        }
        changed.notify_all();
    }
};

// Blocks until the handler has been called `count` times in all.
struct Calls {
    std::mutex mutex;
    std::condition_variable changed;
    int count = 0;

    void add() {
        {
            const std::lock_guard lock(mutex);
            ++count;
        }
        changed.notify_all();
    }
    void waitFor(int wanted) {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return count >= wanted; });
    }
    int now() {
        const std::lock_guard lock(mutex);
        return count;
    }
};

TEST(ModuleActivityTest, QuietOnlyOnceEveryHoldIsGoneAndEveryThreadHasEnded) {
    ModuleActivity activity;
    Calls calls;
    activity.setQuietHandler([&calls] { calls.add(); });
    EXPECT_TRUE(activity.quiet());

    auto engine = std::make_unique<ModuleActivity::Hold>(activity.hold());
    ModuleActivity::Hold surface = activity.hold();
    Gate gate;
    std::atomic<bool> ran{false};
    activity.startThread([&] {
        gate.wait();
        ran = true;
    });
    EXPECT_FALSE(activity.quiet());

    // One of the two holds gone, moved from one owner to another first:
    // the move holds nothing twice and loses nothing.
    ModuleActivity::Hold moved = std::move(surface);
    moved = {};
    EXPECT_FALSE(activity.quiet());
    engine.reset();
    // Still the thread.
    EXPECT_FALSE(activity.quiet());
    EXPECT_EQ(calls.now(), 0);

    gate.letGo();
    calls.waitFor(1);
    EXPECT_TRUE(ran);
    // Joined here: nothing of it is left.
    EXPECT_TRUE(activity.quiet());
    EXPECT_EQ(calls.now(), 1);
}

TEST(ModuleActivityTest, AThreadEndingWhileSomethingIsHeldIsNoNewsAndIsJoinedAllTheSame) {
    ModuleActivity activity;
    Calls calls;
    activity.setQuietHandler([&calls] { calls.add(); });
    ModuleActivity::Hold held = activity.hold();
    Calls ended;
    activity.startThread([&ended] { ended.add(); });
    ended.waitFor(1);
    // The thread may still be on its way out: quiet() waits for that, and
    // the hold keeps it false.
    EXPECT_FALSE(activity.quiet());
    EXPECT_EQ(calls.now(), 0);
    // The news comes once, from the release or from the thread's own end,
    // whichever is last.
    held = {};
    calls.waitFor(1);
    EXPECT_TRUE(activity.quiet());
    EXPECT_EQ(calls.now(), 1);
}

TEST(ModuleActivityTest, AThreadStillRunningWhenTheActivityGoesIsLeftToEnd) {
    Gate gate;
    Calls ended;
    {
        ModuleActivity activity;
        activity.setQuietHandler([] { ADD_FAILURE() << "no news once the activity has gone"; });
        activity.startThread([&] {
            gate.wait();
            ended.add();
        });
    }
    gate.letGo();
    ended.waitFor(1);
}

} // namespace

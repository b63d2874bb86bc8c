#pragma once

#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <thread>

// What keeps the media module's code in use: the players, surfaces and
// servers it made that are still alive, and the threads it started, until
// each has ended. Once nothing is left the app may unload the module, and
// libmpv with everything it pulled in goes with it. A thread is therefore
// never detached here: it is joined once it has ended, so that no thread is
// still on its way out of the module's code when the module goes.
class ModuleActivity {
public:
    ModuleActivity();
    // Threads still running stay so (a core stalled in a network read at
    // the process's exit); only the module's objects have gone by then.
    ~ModuleActivity();
    ModuleActivity(const ModuleActivity &) = delete;
    ModuleActivity &operator=(const ModuleActivity &) = delete;

    // Held by each object for its life.
    class Hold {
    public:
        Hold() = default;
        explicit Hold(ModuleActivity *activity);
        ~Hold();
        Hold(Hold &&other) noexcept;
        Hold &operator=(Hold &&other) noexcept;

    private:
        ModuleActivity *m_activity = nullptr;
    };
    Hold hold() { return Hold(this); }

    // Runs `body` on a thread of its own; throws std::system_error when the
    // thread cannot start.
    void startThread(std::function<void()> body);

    // Whether nothing is held and every thread has ended; the ended threads
    // are joined here.
    bool quiet();

    // Called, on whichever thread let the last thing go, each time nothing
    // is held and no thread runs any more; must only hand the news on.
    void setQuietHandler(std::function<void()> handler);

private:
    struct Started {
        std::thread thread;
        bool ended = false;
    };
    struct State {
        std::mutex mutex;
        int held = 0;
        std::list<Started> threads;
        std::function<void()> quietHandler;
    };
    static void letGo(State &state, std::unique_lock<std::mutex> &lock);
    void release();

    // Shared with the threads: a thread that outlives this object at the
    // process's exit still finds it.
    std::shared_ptr<State> m_state;
};

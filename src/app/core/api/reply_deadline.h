#pragma once

#include <chrono>
#include <functional>
#include <memory>

#include "state/clock.h"

class QNetworkReply;

// The one deadline of a network reply, on the injected clock: the API's
// connect and receive time-outs and its whole-request limit, the remote
// configuration's fetch time-out, and a download's pace. When it falls due
// on a reply still running, `expired` runs once and the reply is then
// aborted, unless `expired` has ended it already. It never fires once the
// reply has finished (its timer stops with the reply's `finished`) or once
// this object is gone.
//
// A deadline may be earned further as the reply goes: `extension`, when
// given, is asked as the deadline falls due, with the time passed since the
// last set(), counted in the clock's own timers (a jump of the wall clock
// moves nothing); a positive answer is how much longer the reply may run
// before it is asked again.
class ReplyDeadline {
public:
    using Extension = std::function<std::chrono::milliseconds(std::chrono::milliseconds sinceSet)>;

    ReplyDeadline(QNetworkReply *reply, std::shared_ptr<state::Clock> clock, std::function<void()> expired,
                  Extension extension = {});
    ReplyDeadline(const ReplyDeadline &) = delete;
    ReplyDeadline &operator=(const ReplyDeadline &) = delete;
    ~ReplyDeadline();

    // Sets the deadline `fromNow`, replacing any earlier one; zero or less
    // sets none (a stream that may last as long as it keeps coming). A time-out
    // that restarts on every sign of progress is set again each time.
    void set(std::chrono::milliseconds fromNow);
    void cancel();
    bool active() const;

private:
    struct State;
    std::shared_ptr<State> state_;
};

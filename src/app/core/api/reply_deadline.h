#pragma once

#include <chrono>
#include <functional>
#include <memory>

#include <QPointer>

#include "state/clock.h"

class QNetworkReply;

// The latest moment a reply may finish, however it trickles: an idle
// time-out restarts on every byte, so it never ends an answer that drips a
// byte at a time. When the deadline passes, `expired` runs once and the reply
// is then aborted, unless `expired` has ended it already. Time is the given
// clock's. The deadline goes with this object; nothing fires for a reply
// that is gone.
class ReplyDeadline {
public:
    ReplyDeadline(QNetworkReply *reply, std::shared_ptr<state::Clock> clock, std::function<void()> expired);
    ReplyDeadline(const ReplyDeadline &) = delete;
    ReplyDeadline &operator=(const ReplyDeadline &) = delete;

    // Sets the deadline `fromNow`, replacing any earlier one; zero or less
    // sets none (a stream that may last as long as it keeps coming). A
    // download can move it once the announced length tells how long the
    // transfer may take.
    void set(std::chrono::milliseconds fromNow);
    void cancel();
    bool active() const;

private:
    QPointer<QNetworkReply> reply_;
    std::shared_ptr<state::Clock> clock_;
    std::shared_ptr<std::function<void()>> expired_;
    state::ClockTimer timer_;
};

#include "core/api/reply_deadline.h"

#include <QNetworkReply>

ReplyDeadline::ReplyDeadline(QNetworkReply *reply, std::shared_ptr<state::Clock> clock, std::function<void()> expired)
    : reply_(reply),
      clock_(std::move(clock)),
      expired_(std::make_shared<std::function<void()>>(std::move(expired)))
{
}

void ReplyDeadline::set(std::chrono::milliseconds fromNow)
{
    timer_.cancel();
    if (fromNow.count() <= 0 || !*expired_)
        return;
    timer_ = clock_->start(fromNow, false, [guard = reply_, once = expired_] {
        if (!guard || guard->isFinished() || !*once)
            return;
        const std::function<void()> report = std::exchange(*once, nullptr);
        report();
        // The report may have ended the reply, and what that set off freed it.
        if (guard && !guard->isFinished())
            guard->abort();
    });
}

void ReplyDeadline::cancel()
{
    timer_.cancel();
}

bool ReplyDeadline::active() const
{
    return timer_.active();
}

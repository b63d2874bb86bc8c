#include "core/api/reply_deadline.h"

#include <QNetworkReply>
#include <QPointer>

struct ReplyDeadline::State : std::enable_shared_from_this<ReplyDeadline::State> {
    QPointer<QNetworkReply> reply;
    std::shared_ptr<state::Clock> clock;
    std::function<void()> expired;  // emptied once it has run
    Extension extension;
    state::ClockTimer timer;
    std::chrono::milliseconds armed{0};
    std::chrono::milliseconds sinceSet{0};

    void arm(std::chrono::milliseconds interval)
    {
        armed = interval;
        timer = clock->start(interval, false, [weak = weak_from_this()] {
            if (const std::shared_ptr<State> held = weak.lock())
                held->fallDue();
        });
    }

    void fallDue()
    {
        // Its reply has finished (the timer stopped then) or is gone.
        if (!reply || !expired)
            return;
        sinceSet += armed;
        if (extension) {
            const std::chrono::milliseconds more = extension(sinceSet);
            if (more.count() > 0) {
                arm(more);
                return;
            }
        }
        const QPointer<QNetworkReply> guard = reply;
        const std::function<void()> report = std::exchange(expired, nullptr);
        report();
        // The report may have ended the reply, and what that set off freed it.
        if (guard && !guard->isFinished())
            guard->abort();
    }
};

ReplyDeadline::ReplyDeadline(QNetworkReply *reply, std::shared_ptr<state::Clock> clock, std::function<void()> expired,
                             Extension extension)
    : state_(std::make_shared<State>())
{
    state_->reply = reply;
    state_->clock = std::move(clock);
    state_->expired = std::move(expired);
    state_->extension = std::move(extension);
    if (reply) {
        // A reply that has arrived whole is never failed by a tick that
        // falls due before its owner resumes.
        QObject::connect(reply, &QNetworkReply::finished, reply, [weak = std::weak_ptr<State>(state_)] {
            if (const std::shared_ptr<State> held = weak.lock())
                held->timer.cancel();
        });
    }
}

ReplyDeadline::~ReplyDeadline() = default;

void ReplyDeadline::set(std::chrono::milliseconds fromNow)
{
    state_->timer.cancel();
    state_->sinceSet = std::chrono::milliseconds(0);
    if (fromNow.count() <= 0 || !state_->expired || !state_->reply || state_->reply->isFinished())
        return;
    state_->arm(fromNow);
}

void ReplyDeadline::cancel()
{
    state_->timer.cancel();
}

bool ReplyDeadline::active() const
{
    return state_->timer.active();
}

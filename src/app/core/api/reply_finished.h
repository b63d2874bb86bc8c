#pragma once

#include <coroutine>

#include <QPointer>

class QNetworkReply;

// `co_await ReplyFinished(reply)` waits until the reply has finished (or is
// gone) and resumes on a later turn of the event loop, never inside the
// reply's own signal. Qt emits `finished` from inside abort() and still uses
// the reply afterwards; the code after the wait may end the request and free
// the reply with its manager, which must not happen under Qt's feet.
// Keep it in a named local: GCC 12 mishandles temporaries of a co_await.
class ReplyFinished {
public:
    explicit ReplyFinished(QNetworkReply *reply);

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> waiting);
    void await_resume() const noexcept {}

private:
    QPointer<QNetworkReply> reply_;
};

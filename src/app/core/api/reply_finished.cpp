/*
 * Suspends a coroutine until its reply has finished or been freed, then resumes it by a queued
 * call on the application object, on a later turn of the event loop.
 */
#include "core/api/reply_finished.h"

#include <memory>

#include <QCoreApplication>
#include <QNetworkReply>

ReplyFinished::ReplyFinished(QNetworkReply *reply) : reply_(reply) {}

void ReplyFinished::await_suspend(std::coroutine_handle<> waiting)
{
    // Both finished and destroyed may fire for one reply; this flag lets only the first of them
    // post a resume of the handle.
    auto posted = std::make_shared<bool>(false);
    const auto resumeLater = [waiting, posted] {
        if (*posted)
            return;
        *posted = true;
        QMetaObject::invokeMethod(QCoreApplication::instance(), [waiting] { waiting.resume(); },
                                  Qt::QueuedConnection);
    };
    if (!reply_ || reply_->isFinished()) {
        resumeLater();
        return;
    }
    // A reply freed before it finished (its manager went) resumes too.
    QObject::connect(reply_, &QNetworkReply::finished, reply_, resumeLater);
    QObject::connect(reply_, &QObject::destroyed, resumeLater);
}

/*
 * Sends nothing itself: finish awaits a QNetworkReply the caller started and gathers its error,
 * HTTP status, body, final URL and content type into an Answer, which keeps the reply for headers
 * and anything else.
 */
#pragma once

// A minimal Qt client for the support tests: send, await, read the answer.

#include <memory>

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

#include <qcoro/qcoronetworkreply.h>
#include <qcoro/qcorotask.h>

namespace norvelanta::test {

struct Answer {
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    int status = 0;
    QByteArray body;
    QUrl url;
    QByteArray contentType;
    // Owns the reply, which is deleted with the Answer; header() needs it set.
    std::unique_ptr<QNetworkReply> reply;  // for anything else

    QByteArray header(const QByteArray &name) const { return reply->rawHeader(name); }
};

inline QCoro::Task<Answer> finish(QNetworkReply *reply)
{
    Answer answer;
    // Owned before the await, so the reply is freed even if the task is destroyed while suspended.
    answer.reply.reset(reply);
    co_await reply;
    answer.error = reply->error();
    // Zero when no HTTP answer came, as on a connection error.
    answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    answer.body = reply->readAll();
    answer.url = reply->url();
    answer.contentType = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
    co_return answer;
}

}  // namespace norvelanta::test

#include "core/api/reply_body_limit.h"

#include <memory>

#include <QNetworkReply>
#include <QPointer>

void limitReplyBody(QNetworkReply *reply, qint64 maxBytes, std::function<void()> tooLarge)
{
    auto once = std::make_shared<std::function<void()>>(std::move(tooLarge));
    // The report may finish the reply itself (by aborting it) and whatever
    // that sets off may free it: it is looked at again only through a guard.
    const QPointer<QNetworkReply> guard(reply);
    const auto stop = [guard, once] {
        if (!*once)
            return;
        const std::function<void()> report = std::exchange(*once, nullptr);
        report();
        if (guard && !guard->isFinished())
            guard->abort();
    };
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, maxBytes, stop] {
        const QVariant announced = reply->header(QNetworkRequest::ContentLengthHeader);
        if (announced.isValid() && announced.toLongLong() > maxBytes)
            stop();
    });
    // Qt sends its progress signal at most every 100 ms, and none at all
    // while the last one is that recent: what is buffered is looked at on
    // every readyRead too, or a fast answer is read whole first.
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [reply, maxBytes, stop] {
        if (reply->bytesAvailable() > maxBytes)
            stop();
    });
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [maxBytes, stop](qint64 received, qint64 total) {
        if (received > maxBytes || total > maxBytes)
            stop();
    });
}

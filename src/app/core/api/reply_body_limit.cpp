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
    // On every readyRead, not on Qt's progress signal: that one comes at
    // most every 100 ms, and a fast answer was read whole before it did.
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [reply, maxBytes, stop] {
        if (reply->bytesAvailable() > maxBytes)
            stop();
    });
}

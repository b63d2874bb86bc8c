#include "core/api/reply_body_limit.h"

#include <memory>

#include <QNetworkReply>

void limitReplyBody(QNetworkReply *reply, qint64 maxBytes, std::function<void()> tooLarge)
{
    auto once = std::make_shared<std::function<void()>>(std::move(tooLarge));
    const auto stop = [reply, once] {
        if (!*once)
            return;
        const std::function<void()> report = std::exchange(*once, nullptr);
        report();
        reply->abort();
    };
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, maxBytes, stop] {
        const QVariant announced = reply->header(QNetworkRequest::ContentLengthHeader);
        if (announced.isValid() && announced.toLongLong() > maxBytes)
            stop();
    });
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [maxBytes, stop](qint64 received, qint64 total) {
        if (received > maxBytes || total > maxBytes)
            stop();
    });
}

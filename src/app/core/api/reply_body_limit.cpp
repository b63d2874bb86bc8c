#include "core/api/reply_body_limit.h"

#include <QNetworkReply>
#include <QPointer>

std::shared_ptr<ReplyBody> ReplyBody::collect(QNetworkReply *reply, qint64 maxBytes, std::function<void()> tooLarge)
{
    auto body = std::make_shared<ReplyBody>();
    body->m_reply = reply;
    body->m_maxBytes = maxBytes;
    body->m_tooLarge = std::move(tooLarge);
    // Held weakly by the reply's connections: the caller owns the body.
    const std::weak_ptr<ReplyBody> weak = body;
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, weak] {
        const std::shared_ptr<ReplyBody> held = weak.lock();
        if (!held || held->m_stopped)
            return;
        const QVariant announced = reply->header(QNetworkRequest::ContentLengthHeader);
        if (!announced.isValid())
            return;
        if (announced.toLongLong() > held->m_maxBytes)
            held->stop();
        else
            held->m_bytes.reserve(announced.toLongLong());
    });
    // On every readyRead, not on Qt's progress signal: that one comes at
    // most every 100 ms, and a fast answer was read whole before it did.
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [weak] {
        if (const std::shared_ptr<ReplyBody> held = weak.lock())
            held->read();
    });
    return body;
}

void ReplyBody::read()
{
    if (m_stopped || !m_reply)
        return;
    const qint64 available = m_reply->bytesAvailable();
    if (available <= 0)
        return;
    if (m_bytes.size() + available > m_maxBytes) {
        stop();
        return;
    }
    const qsizetype at = m_bytes.size();
    m_bytes.resize(at + available);
    const qint64 got = m_reply->read(m_bytes.data() + at, available);
    m_bytes.resize(at + qMax<qint64>(0, got));
}

void ReplyBody::stop()
{
    m_stopped = true;
    m_bytes = QByteArray();
    // The report may finish the reply itself (by aborting it) and whatever
    // that sets off may free it: it is looked at again only through a guard.
    const QPointer<QNetworkReply> guard(m_reply);
    if (const std::function<void()> report = std::exchange(m_tooLarge, nullptr))
        report();
    if (guard && !guard->isFinished())
        guard->abort();
}

QByteArray ReplyBody::take()
{
    read();
    return std::exchange(m_bytes, QByteArray());
}

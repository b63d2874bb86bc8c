#include "core/api/reply_body.h"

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
    for (qint64 available = m_reply->bytesAvailable(); available > 0; available = m_reply->bytesAvailable()) {
        if (m_size + available > m_maxBytes) {
            stop();
            return;
        }
        // Asked for all it holds, a reply that holds one block hands that
        // block over as it is.
        QByteArray piece = m_reply->read(available);
        if (piece.isEmpty())
            return;
        m_size += piece.size();
        m_pieces.append(std::move(piece));
    }
}

void ReplyBody::stop()
{
    m_stopped = true;
    m_pieces.clear();
    m_size = 0;
    // The report may finish the reply itself (by aborting it) and whatever
    // that sets off may free it: it is looked at again only through a guard.
    const QPointer<QNetworkReply> guard(m_reply);
    if (const std::function<void()> report = std::exchange(m_tooLarge, nullptr))
        report();
    if (guard && !guard->isFinished())
        guard->abort();
}

QList<QByteArray> ReplyBody::takePieces()
{
    read();
    m_size = 0;
    return std::exchange(m_pieces, {});
}

QByteArray ReplyBody::joined(QList<QByteArray> pieces)
{
    if (pieces.size() == 1)
        return std::move(pieces.front());
    qsizetype size = 0;
    for (const QByteArray &piece : pieces)
        size += piece.size();
    QByteArray whole;
    whole.reserve(size);
    for (const QByteArray &piece : pieces)
        whole.append(piece);
    return whole;
}

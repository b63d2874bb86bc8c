#pragma once

#include <functional>
#include <memory>

#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QtGlobal>

#include <QNetworkReply>

// Reads a reply's body as it arrives and bounds what it may bring: as soon as
// its body is announced (by its Content-Length) or read over `maxBytes`,
// `tooLarge` runs once and the reply is aborted (unless `tooLarge` has ended
// it already), so nothing more is read. Qt keeps an unread body in memory,
// so without this a hostile server decides how much memory the app takes.
// `tooLarge` runs inside the reply's signals, before it finishes.
//
// The body is taken piece by piece on each readyRead, so that the reply
// never holds it whole; each piece is the block Qt received, moved rather
// than copied where Qt allows it. Joining the pieces of a large answer is
// left to whoever reads it on a worker: copying tens of megabytes into
// fresh memory held the window for a good part of a second.
class ReplyBody {
public:
    static std::shared_ptr<ReplyBody> collect(QNetworkReply *reply, qint64 maxBytes,
                                              std::function<void()> tooLarge);

    // The body in the pieces it came in, once the reply has finished (what
    // it still holds is taken too). None once it was found too large.
    QList<QByteArray> takePieces();
    // The pieces as one array: the piece itself when there is only one.
    static QByteArray joined(QList<QByteArray> pieces);
    QByteArray take() { return joined(takePieces()); }

private:
    void read();
    void stop();

    QPointer<QNetworkReply> m_reply;
    qint64 m_maxBytes = 0;
    std::function<void()> m_tooLarge;
    QList<QByteArray> m_pieces;
    qint64 m_size = 0;
    bool m_stopped = false;
};

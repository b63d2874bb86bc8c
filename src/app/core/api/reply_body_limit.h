#pragma once

#include <functional>
#include <memory>

#include <QByteArray>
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
// The body is taken piece by piece on each readyRead into one buffer,
// reserved to the announced length, so a large answer is never copied whole
// at its end (tens of megabytes would hold the window).
class ReplyBody {
public:
    static std::shared_ptr<ReplyBody> collect(QNetworkReply *reply, qint64 maxBytes,
                                              std::function<void()> tooLarge);

    // The whole body, once the reply has finished (what it still holds is
    // read too). Empty once it was found too large.
    QByteArray take();

    qint64 size() const { return m_bytes.size(); }

private:
    void read();
    void stop();

    QPointer<QNetworkReply> m_reply;
    qint64 m_maxBytes = 0;
    std::function<void()> m_tooLarge;
    QByteArray m_bytes;
    bool m_stopped = false;
};

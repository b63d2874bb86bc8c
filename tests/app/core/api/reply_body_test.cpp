#include <gtest/gtest.h>

#include <cstring>

#include <QNetworkReply>

#include "core/api/reply_body.h"

namespace {

// A reply whose bytes the test hands over a piece at a time, each with its
// readyRead, as a slow network would.
class PiecedReply final : public QNetworkReply {
public:
    PiecedReply()
    {
        setOpenMode(QIODevice::ReadOnly);
        setFinished(false);
    }
    void announce(qint64 length)
    {
        setHeader(QNetworkRequest::ContentLengthHeader, length);
        emit metaDataChanged();
    }
    void arrive(const QByteArray &piece)
    {
        m_pending += piece;
        emit readyRead();
    }
    void end()
    {
        setFinished(true);
        emit finished();
    }
    void abort() override
    {
        aborted = true;
        setFinished(true);
    }
    qint64 bytesAvailable() const override { return m_pending.size() + QNetworkReply::bytesAvailable(); }
    bool aborted = false;

protected:
    qint64 readData(char *data, qint64 max) override
    {
        const qint64 n = qMin<qint64>(max, m_pending.size());
        std::memcpy(data, m_pending.constData(), size_t(n));
        m_pending.remove(0, n);
        return n;
    }

private:
    QByteArray m_pending;
};

QByteArray pieceOf(int index, int bytes)
{
    QByteArray piece(bytes, '\0');
    for (int i = 0; i < bytes; ++i)
        piece[i] = char('a' + (index + i) % 26);
    return piece;
}

// Each piece is taken as it comes, so the reply never holds the body; the
// limit counts all that came, never only the last piece, nor only what an
// answer announced.
TEST(ReplyBody, TakesEachPieceAsItComesAndStopsOnceAllThatCameIsOverTheLimit)
{
    constexpr qint64 limit = 10000;
    struct Case {
        const char *name;
        qint64 announced;  // -1: none
        int pieces;
        int pieceBytes;
        bool tooLarge;
    };
    const Case cases[] = {
        {"small pieces up to the limit", -1, 10, 1000, false},
        {"small pieces just over it", -1, 11, 1000, true},
        {"announced and kept to", limit, 10, 1000, false},
        {"announced over the limit", limit + 1, 0, 0, true},
        // An announced length is no promise: what comes counts.
        {"announced short, more came", 100, 11, 1000, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PiecedReply reply;
        int reports = 0;
        const std::shared_ptr<ReplyBody> body = ReplyBody::collect(&reply, limit, [&reports] { ++reports; });
        if (c.announced >= 0)
            reply.announce(c.announced);
        QByteArray sent;
        for (int i = 0; i < c.pieces && !reply.aborted; ++i) {
            const QByteArray piece = pieceOf(i, c.pieceBytes);
            sent += piece;
            reply.arrive(piece);
            if (!reply.aborted) {
                EXPECT_EQ(reply.bytesAvailable(), 0);
            }
        }
        EXPECT_EQ(reply.aborted, c.tooLarge);
        EXPECT_EQ(reports, c.tooLarge ? 1 : 0);
        if (!reply.aborted)
            reply.end();
        EXPECT_EQ(body->take(), c.tooLarge ? QByteArray() : sent);
    }
}

} // namespace

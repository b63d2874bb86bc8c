#pragma once

#include <chrono>
#include <functional>

#include <QByteArray>
#include <QCache>
#include <QCoroTask>
#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QUrl>

#include <memory>
#include <mutex>

#include "state/clock.h"
#include "state/providers.h"

class QNetworkAccessManager;

// How much one picture may cost.
struct ImageCacheSettings {
    // A larger picture (announced or arriving) is dropped unread.
    qint64 maxImageBytes = 16LL * 1024 * 1024;
    // From the request to the last byte.
    std::chrono::milliseconds timeout{30000};
    // What the decoded pictures kept for sharing may hold together.
    qint64 maxDecodedBytes = 96LL * 1024 * 1024;
    // No side of a decoded picture is longer, whatever box it is for.
    int maxDecodedSide = 4096;
    // A side of a box not known yet (not laid out) counts as this long.
    int unknownSide = 1024;
};

// A picture decoded for a box: null when it could not be had or read. Its
// natural size is the size the file gives (empty when unknown).
struct DecodedImage {
    QImage image;
    QSize natural;
};

// The cache of network pictures (raster images and SVGs) for the whole
// app. It has a network manager of its own, without the API's interceptor, so
// image hosts never see the bearer token. Only http and https are fetched;
// a picture over the byte limit or slower than the time-out (on `clock`)
// fails like any other, with nothing kept.
//
// Pictures are decoded on worker threads, a few at a time, straight at the
// size of the box they are shown in (never larger than the file), so that a
// picture of small file size and huge dimensions costs what its box costs.
// One decoded copy per address and box is shared by every widget that shows
// it, and those kept hold at most maxDecodedBytes together.
class ImageCache final : public QObject {
    Q_OBJECT

public:
    // No clock: the real one.
    explicit ImageCache(std::shared_ptr<state::Clock> clock = {}, ImageCacheSettings settings = {});

    // Calls `done` with the bytes (empty on failure) once they are here, at
    // once when cached. Nothing is delivered if `context` is gone by then.
    // One request per URL is in flight however many widgets ask.
    void fetch(const QUrl &url, QObject *context, std::function<void(const QByteArray &)> done);
    // Calls `done` with the picture decoded for `box` (device pixels; an
    // empty side is as long as unknownSide) as `fit` puts it there, at
    // once when kept. Nothing is delivered if `context` is gone by then.
    void fetchImage(const QUrl &url, QSize box, Qt::AspectRatioMode fit, QObject *context,
                    std::function<void(const DecodedImage &)> done);
    bool contains(const QUrl &url) const { return m_cache.contains(url); }
    // True while some fetch or decode has not been answered yet.
    bool loading() const { return !m_waiting.isEmpty() || !m_decodeWaiting.isEmpty() || !m_decodingNow.isEmpty(); }
    // What the kept decoded pictures hold.
    qint64 decodedBytes() const { return qint64(m_decoded.totalCost()) * 1024; }
    void clear() {
        m_cache.clear();
        m_decoded.clear();
    }

    static bool fetchable(const QUrl &url);

private:
    struct Waiter {
        QPointer<QObject> context;
        std::function<void(const QByteArray &)> done;
    };
    struct DecodeWaiter {
        QString key;
        QSize box;
        Qt::AspectRatioMode fit;
        QPointer<QObject> context;
        std::function<void(const DecodedImage &)> done;
    };

    QCoro::Task<> download(QUrl url);
    void startDecoding(const QUrl &url);
    void decodeNext();
    QCoro::Task<> decode(QUrl url, QByteArray bytes, QList<DecodeWaiter> waiters);
    void finishDecode(const QUrl &url, const QList<DecodeWaiter> &waiters, const QList<DecodedImage> &decoded);

    std::shared_ptr<state::Clock> m_clock;
    ImageCacheSettings m_settings;
    QNetworkAccessManager *m_network;
    QCache<QUrl, QByteArray> m_cache;
    QHash<QUrl, QList<Waiter>> m_waiting;
    QCache<QString, DecodedImage> m_decoded;
    // Per address, the boxes asked for and not yet delivered; an address
    // whose decode runs is in m_decodingNow, one whose bytes are here and
    // whose decode waits for a free worker in m_decodeQueue.
    QHash<QUrl, QList<DecodeWaiter>> m_decodeWaiting;
    QList<QUrl> m_decodingNow;
    QList<std::pair<QUrl, QByteArray>> m_decodeQueue;
    int m_decodesRunning = 0;
    // Held by the worker reading a picture large enough to be read whole.
    std::shared_ptr<std::mutex> m_largeDecode = std::make_shared<std::mutex>();
};

// The app's one image cache, kept for the whole run.
extern const state::Provider<std::shared_ptr<ImageCache>> imageCacheProvider;

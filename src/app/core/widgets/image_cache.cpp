/*
 * Fetches network pictures once per address and decodes them on workers at the size of each box
 * that asks for them. fetch keeps raw bytes in a cache keyed by URL and joins every caller of one
 * URL onto a single download. fetchImage keys decoded pictures by box, fit and URL and queues
 * callers per URL in m_decodeWaiting; startDecoding fetches the bytes and puts them on
 * m_decodeQueue. decodeNext runs at most kParallelDecodes decodes, and finishDecode keeps their
 * pictures, answers the waiters still alive, serves or restarts the boxes asked for meanwhile, and
 * starts the next queued address.
 */
#include "core/widgets/image_cache.h"

#include <mutex>

#include <QBuffer>
#include <QImageReader>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>

#include "core/api/reply_body.h"
#include "core/api/reply_deadline.h"
#include "core/api/reply_finished.h"
#include "core/utils/logger.h"
#include "core/utils/on_worker.h"
#include "core/utils/release_freed_memory.h"
#include "state/clock_provider.h"

namespace {
// The byte cache's cost is counted in KiB, so this makes a QCache whose maximum cost is 65536.
constexpr qint64 cacheBytes = 64LL * 1024 * 1024;
// Decodes at once: each may take a second of a worker, and a format read
// whole before it is scaled holds the whole picture meanwhile.
constexpr int kParallelDecodes = 2;

// Distinct boxes and fits of one address get distinct entries: a 300x200 box with KeepAspectRatio
// (1) gives "300x200/1 " followed by the URL.
QString decodedKey(const QUrl &url, QSize box, Qt::AspectRatioMode fit) {
    return QStringLiteral("%1x%2/%3 ").arg(box.width()).arg(box.height()).arg(int(fit)) + url.toString();
}

// A picture this large may be read whole before it is scaled (some formats
// and colour types are, up to Qt's own allocation limit): one at a time.
constexpr qint64 kLargePixels = 8LL * 1024 * 1024;

// On a worker: the picture at the size `fit` gives it in `box`, read
// straight at that size where the format allows it, never larger than the
// file's own size nor than `maxSide` on a side.
DecodedImage decodedForBox(const QByteArray &bytes, QSize box, Qt::AspectRatioMode fit, int maxSide,
                           int unknownSide, std::mutex &large) {
    // QBuffer takes a non-const array, so the const bytes go through a local one.
    QByteArray data = bytes;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // Only the header is consulted; the size is invalid when the format does not give it, and then
    // no scaled size is set and the picture is read as the file has it.
    const QSize natural = reader.size();
    if (natural.isValid() && !natural.isEmpty()) {
        // A side of 0 or less counts as unknownSide, and each side is capped at maxSide: box 0x300
        // with 1024 and 4096 gives a bound of 1024x300.
        const QSize bound(std::min(box.width() > 0 ? box.width() : unknownSide, maxSide),
                          std::min(box.height() > 0 ? box.height() : unknownSide, maxSide));
        // For example, natural 2000x1000 fitted into 400x300 with KeepAspectRatio gives 400x200.
        QSize target = natural.scaled(bound, fit);
        // Nothing is enlarged: natural 100x50 into 400x300 scales to 400x200, which reaches the
        // natural width, so the file's own size is read.
        if (target.width() >= natural.width() || target.height() >= natural.height())
            target = natural;
        // This catches expanding fits: natural 20000x100 into 1024x1024 expands past the natural
        // size, falls back to 20000x100, and is then brought to 4096x20.
        if (target.width() > maxSide || target.height() > maxSide)
            target.scale(maxSide, maxSide, Qt::KeepAspectRatio);
        // Scaling a very thin picture can bring a side to 0; it is read at least 1 pixel on each
        // side.
        target = target.expandedTo(QSize(1, 1));
        if (target != natural)
            reader.setScaledSize(target);
    }
    DecodedImage decoded;
    // An unsized picture or one above 8 Mi pixels (4000x3000 is, 4096x2048 is not) holds the
    // shared mutex, so at most one such read runs at a time across every worker.
    if (!natural.isValid() || qint64(natural.width()) * natural.height() > kLargePixels) {
        const std::lock_guard<std::mutex> alone(large);
        decoded.image = reader.read();
        // What a whole read held goes back to the system at once.
        releaseFreedMemory();
    } else {
        decoded.image = reader.read();
    }
    // When the header gave no size, the read picture's size is used; if the read failed too, the
    // null image's size is empty.
    decoded.natural = natural.isValid() ? natural : decoded.image.size();
    return decoded;
}
} // namespace

// Made once from the app's clock and kept alive.
const state::Provider<std::shared_ptr<ImageCache>> imageCacheProvider(
    [](state::Ref ref) { return std::make_shared<ImageCache>(ref.read(state::clockProvider)); },
    state::Disposal::KeepAlive);

// Both caches count in KiB; the decoded one gets at least 1, so even a tiny maxDecodedBytes leaves
// a usable cache.
ImageCache::ImageCache(std::shared_ptr<state::Clock> clock, ImageCacheSettings settings)
    : m_clock(clock ? std::move(clock) : std::make_shared<state::RealClock>()),
      m_settings(settings),
      m_network(new QNetworkAccessManager(this)),
      m_cache(cacheBytes / 1024),
      m_decoded(int(qMax<qint64>(1, m_settings.maxDecodedBytes / 1024))) {}

// Only http or https addresses with a host qualify; the scheme is compared in lower case.
bool ImageCache::fetchable(const QUrl &url) {
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() && (scheme == QLatin1String("https") || scheme == QLatin1String("http"));
}

// An unfetchable address or cached bytes answer at once; otherwise the caller joins the URL's
// waiters, and only the first of them starts a download.
void ImageCache::fetch(const QUrl &url, QObject *context, std::function<void(const QByteArray &)> done) {
    if (!fetchable(url)) {
        done({});
        return;
    }
    if (const QByteArray *bytes = m_cache.object(url)) {
        done(*bytes);
        return;
    }
    auto &waiters = m_waiting[url];
    waiters.append(Waiter{context, std::move(done)});
    if (waiters.size() > 1) return;

    (void)download(url);
}

// The cache and the reply are watched through QPointers because either may be gone when the reply
// finishes.
QCoro::Task<> ImageCache::download(QUrl url) {
    const QPointer<ImageCache> self(this);
    QNetworkRequest request(url);
    // Redirects are followed only to an equally safe scheme, never from https to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply *reply = m_network->get(request);
    const QPointer<QNetworkReply> guard(reply);
    // The body is gathered with maxImageBytes as its limit; the callback only logs.
    auto body = ReplyBody::collect(reply, m_settings.maxImageBytes, [] {
        Logger::e(QStringLiteral("An image larger than the limit was not loaded"));
    });
    ReplyDeadline deadline(reply, m_clock, [] {
        Logger::e(QStringLiteral("An image took longer than the limit and was not loaded"));
    });
    deadline.set(m_settings.timeout);
    ReplyFinished finished(reply);
    co_await finished;
    // The cache went, and its network manager with the reply.
    if (!self || !guard) co_return;
    // Deleted later, so the reply can still be read below in this turn.
    reply->deleteLater();
    QByteArray bytes;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Only a 2xx status with no network error yields bytes; a reply without an HTTP status reads
    // as 0 and fails like the rest, leaving bytes empty.
    if (reply->error() == QNetworkReply::NoError && status >= 200 && status < 300) bytes = body->take();
    // Empty results are not kept, so a later fetch of the address tries again.
    if (!bytes.isEmpty()) {
        // A 500-byte picture costs 1, a 3 MiB one 3072.
        const int costKb = static_cast<int>(qMax<qint64>(1, bytes.size() / 1024));
        m_cache.insert(url, new QByteArray(bytes), costKb);
    }
    // The waiters are taken out before any is called, so a callback that fetches the URL again
    // finds the cache or starts a fresh download rather than joining this finished one.
    const QList<Waiter> waiters = m_waiting.take(url);
    for (const Waiter &waiter : waiters) {
        // A waiter whose context was destroyed is skipped.
        if (waiter.context) waiter.done(bytes);
    }
}

// Answers at once when the address cannot be fetched or this box's picture is kept; otherwise
// queues the box under its URL.
void ImageCache::fetchImage(const QUrl &url, QSize box, Qt::AspectRatioMode fit, QObject *context,
                            std::function<void(const DecodedImage &)> done) {
    if (!fetchable(url)) {
        done({});
        return;
    }
    const QString key = decodedKey(url, box, fit);
    if (const DecodedImage *kept = m_decoded.object(key)) {
        done(*kept);
        return;
    }
    m_decodeWaiting[url].append(DecodeWaiter{key, box, fit, context, std::move(done)});
    startDecoding(url);
}

void ImageCache::startDecoding(const QUrl &url) {
    // One decode of an address at a time: boxes asked for meanwhile wait
    // for it, and take what it kept.
    if (m_decodingNow.contains(url)) return;
    // The mark stays until finishDecode; the bytes are fetched under the cache's own context, so
    // they arrive as long as the cache lives.
    m_decodingNow.append(url);
    fetch(url, this, [this, url](const QByteArray &bytes) {
        // Empty bytes are queued too, and give null pictures.
        m_decodeQueue.append({url, bytes});
        decodeNext();
    });
}

void ImageCache::decodeNext() {
    // Each decode takes every box waiting on its URL at that moment, including those added while
    // the bytes were downloading.
    while (m_decodesRunning < kParallelDecodes && !m_decodeQueue.isEmpty()) {
        auto [url, bytes] = m_decodeQueue.takeFirst();
        ++m_decodesRunning;
        (void)decode(url, std::move(bytes), m_decodeWaiting.take(url));
    }
}

// The worker gets its own bytes, boxes and settings and a shared pointer to the mutex, which stays
// valid even if the cache goes while it runs.
QCoro::Task<> ImageCache::decode(QUrl url, QByteArray bytes, QList<DecodeWaiter> waiters) {
    const QPointer<ImageCache> self(this);
    QList<DecodedImage> decoded;
    if (!bytes.isEmpty()) {
        QList<std::pair<QSize, Qt::AspectRatioMode>> boxes;
        for (const DecodeWaiter &waiter : waiters) boxes.append({waiter.box, waiter.fit});
        QCoro::Task<QList<DecodedImage>> decoding =
            onWorker([bytes, boxes, maxSide = m_settings.maxDecodedSide, unknownSide = m_settings.unknownSide,
                      large = m_largeDecode] {
                QList<DecodedImage> pictures;
                for (qsizetype i = 0; i < boxes.size(); ++i) {
                    // Boxes alike share one picture.
                    qsizetype same = 0;
                    while (same < i && boxes.at(same) != boxes.at(i)) ++same;
                    pictures.append(same < i ? pictures.at(same)
                                             : decodedForBox(bytes, boxes.at(i).first, boxes.at(i).second, maxSide,
                                                             unknownSide, *large));
                }
                return pictures;
            });
        decoded = co_await std::move(decoding);
    } else {
        // One null picture per waiter keeps the indexes aligned.
        for (qsizetype i = 0; i < waiters.size(); ++i) decoded.append(DecodedImage{});
    }
    // With the cache gone, nothing is delivered.
    if (!self) co_return;
    finishDecode(url, waiters, decoded);
}

void ImageCache::finishDecode(const QUrl &url, const QList<DecodeWaiter> &waiters, const QList<DecodedImage> &decoded) {
    // The slot and the address mark are freed first, so a callback below may start a new decode of
    // this address.
    --m_decodesRunning;
    m_decodingNow.removeAll(url);
    for (qsizetype i = 0; i < waiters.size(); ++i) {
        const DecodedImage &picture = decoded.at(i);
        // Only pictures that were read are kept, and two waiters with the same key in one batch
        // keep one copy.
        if (!picture.image.isNull() && !m_decoded.contains(waiters.at(i).key)) {
            const int costKb = static_cast<int>(qMax<qint64>(1, picture.image.sizeInBytes() / 1024));
            m_decoded.insert(waiters.at(i).key, new DecodedImage(picture), costKb);
        }
    }
    // Delivered after everything is kept, so a callback asking for a box just decoded gets it at
    // once.
    for (qsizetype i = 0; i < waiters.size(); ++i) {
        if (waiters.at(i).context) waiters.at(i).done(decoded.at(i));
    }
    // Boxes asked for while this one ran: from what it kept, or decoded next.
    if (m_decodeWaiting.contains(url)) {
        // These boxes were queued while this decode ran; those just kept are answered, the rest
        // start another decode, whose bytes come from the byte cache while they are still there.
        QList<DecodeWaiter> later = m_decodeWaiting.take(url);
        QList<DecodeWaiter> still;
        for (DecodeWaiter &waiter : later) {
            if (const DecodedImage *kept = m_decoded.object(waiter.key)) {
                if (waiter.context) waiter.done(*kept);
            } else {
                still.append(std::move(waiter));
            }
        }
        if (!still.isEmpty()) {
            m_decodeWaiting.insert(url, std::move(still));
            startDecoding(url);
        }
    }
    // The freed slot goes to the next queued address.
    decodeNext();
}

#include "core/widgets/image_cache.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>

#include "core/api/reply_body.h"
#include "core/api/reply_deadline.h"
#include "core/utils/logger.h"
#include "state/clock_provider.h"

namespace {
constexpr qint64 cacheBytes = 64LL * 1024 * 1024;
}

const state::Provider<std::shared_ptr<ImageCache>> imageCacheProvider(
    [](state::Ref ref) { return std::make_shared<ImageCache>(ref.read(state::clockProvider)); },
    state::Disposal::KeepAlive);

ImageCache::ImageCache(std::shared_ptr<state::Clock> clock, ImageCacheSettings settings)
    : m_clock(clock ? std::move(clock) : std::make_shared<state::RealClock>()),
      m_settings(settings),
      m_network(new QNetworkAccessManager(this)),
      m_cache(cacheBytes / 1024) {}

bool ImageCache::fetchable(const QUrl &url) {
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() && (scheme == QLatin1String("https") || scheme == QLatin1String("http"));
}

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

    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply *reply = m_network->get(request);
    auto body = ReplyBody::collect(reply, m_settings.maxImageBytes, [] {
        Logger::e(QStringLiteral("An image larger than the limit was not loaded"));
    });
    auto deadline = std::make_shared<ReplyDeadline>(reply, m_clock, [] {
        Logger::e(QStringLiteral("An image took longer than the limit and was not loaded"));
    });
    deadline->set(m_settings.timeout);
    connect(reply, &QNetworkReply::finished, this, [this, reply, url, deadline, body] {
        reply->deleteLater();
        QByteArray bytes;
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (reply->error() == QNetworkReply::NoError && status >= 200 && status < 300) bytes = body->take();
        if (!bytes.isEmpty()) {
            const int costKb = static_cast<int>(qMax<qint64>(1, bytes.size() / 1024));
            m_cache.insert(url, new QByteArray(bytes), costKb);
        }
        const QList<Waiter> waiters = m_waiting.take(url);
        for (const Waiter &waiter : waiters) {
            if (waiter.context) waiter.done(bytes);
        }
    });
}

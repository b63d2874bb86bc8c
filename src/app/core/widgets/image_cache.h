#pragma once

#include <chrono>
#include <functional>

#include <QByteArray>
#include <QCache>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QUrl>

#include <memory>

#include "state/clock.h"
#include "state/providers.h"

class QNetworkAccessManager;

// How much one picture may cost.
struct ImageCacheSettings {
    // A larger picture (announced or arriving) is dropped unread.
    qint64 maxImageBytes = 16LL * 1024 * 1024;
    // From the request to the last byte.
    std::chrono::milliseconds timeout{30000};
};

// The cache of network pictures (raster images and SVGs) for the whole
// app. It has a network manager of its own, without the API's interceptor, so
// image hosts never see the bearer token. Only http and https are fetched;
// a picture over the byte limit or slower than the time-out (on `clock`)
// fails like any other, with nothing kept.
class ImageCache final : public QObject {
    Q_OBJECT

public:
    // No clock: the real one.
    explicit ImageCache(std::shared_ptr<state::Clock> clock = {}, ImageCacheSettings settings = {});

    // Calls `done` with the bytes (empty on failure) once they are here, at
    // once when cached. Nothing is delivered if `context` is gone by then.
    // One request per URL is in flight however many widgets ask.
    void fetch(const QUrl &url, QObject *context, std::function<void(const QByteArray &)> done);
    bool contains(const QUrl &url) const { return m_cache.contains(url); }
    // True while some fetch has not been answered yet.
    bool loading() const { return !m_waiting.isEmpty(); }
    void clear() { m_cache.clear(); }

    static bool fetchable(const QUrl &url);

private:
    struct Waiter {
        QPointer<QObject> context;
        std::function<void(const QByteArray &)> done;
    };

    std::shared_ptr<state::Clock> m_clock;
    ImageCacheSettings m_settings;
    QNetworkAccessManager *m_network;
    QCache<QUrl, QByteArray> m_cache;
    QHash<QUrl, QList<Waiter>> m_waiting;
};

// The app's one image cache, kept for the whole run.
extern const state::Provider<std::shared_ptr<ImageCache>> imageCacheProvider;

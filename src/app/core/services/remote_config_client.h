#pragma once

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>

#include <QCoroTask>
#include <QDateTime>
#include <QString>

#include "core/config/remote_config_settings.h"
#include "core/services/remote_config_answer.h"
#include "core/services/remote_config_cache.h"
#include "state/clock.h"

class QNetworkAccessManager;
class SerialFileWriter;


struct RemoteConfigFetchSettings {
    // Bounds the whole request, from sending to the last byte.
    std::chrono::milliseconds fetchTimeout{60000};
    // A fetch within this time of the last successful one sends nothing.
    std::chrono::seconds minimumFetchInterval{3600};
    // A longer answer fails the fetch without being read further: the
    // activated values are kept in a file that every start reads.
    qint64 maxAnswerBytes = 4LL * 1024 * 1024;

    bool operator==(const RemoteConfigFetchSettings &) const = default;
};

// The remote configuration: a client of the REST fetch protocol of the
// project's Remote Config, with built-in defaults and the activated values.
// The activated values, their ETag and the fetch time are kept in a file of
// their own, written through `writer` (without one, through one of its own),
// so a later run sees them before it fetches. Make it with std::make_shared:
// a fetch in flight keeps its client alive.
class RemoteConfigClient : public std::enable_shared_from_this<RemoteConfigClient> {
public:
    RemoteConfigClient(RemoteConfigSettings settings, QString appVersion, std::shared_ptr<state::Clock> clock,
                       std::shared_ptr<SerialFileWriter> writer = {});
    ~RemoteConfigClient();

    void setConfigSettings(RemoteConfigFetchSettings settings) { fetchSettings_ = settings; }
    const RemoteConfigFetchSettings &configSettings() const { return fetchSettings_; }
    void setDefaults(std::map<QString, QString> defaults) { defaults_ = std::move(defaults); }

    // Fetches (unless the last successful fetch is recent enough) and
    // activates what came. Throws RemoteConfigError; a failure changes
    // nothing.
    QCoro::Task<void> fetchAndActivate();

    // The activated value, else the default, else the empty text.
    QString getString(const QString &key) const;

    const QString &etag() const { return snapshot_.etag; }
    std::optional<QDateTime> lastFetchTime() const { return snapshot_.fetchedAt; }
    const QString &appInstanceId() const { return snapshot_.appInstanceId; }

private:
    QCoro::Task<void> fetch();
    // Activates `next` at once and completes once the cache file has been
    // written or has failed to be.
    QCoro::Task<void> commit(RemoteConfigSnapshot next);

    RemoteConfigSettings settings_;
    QString appVersion_;
    std::shared_ptr<state::Clock> clock_;
    std::shared_ptr<SerialFileWriter> writer_;
    std::unique_ptr<QNetworkAccessManager> network_;
    RemoteConfigFetchSettings fetchSettings_;
    std::map<QString, QString> defaults_;
    RemoteConfigSnapshot snapshot_;
    bool instanceIdStored_ = false;
};

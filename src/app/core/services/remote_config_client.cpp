/*
 * Fetches remote configuration values over HTTP and keeps the latest activated set, with its ETag
 * and fetch time, in a snapshot cached on disk. The constructor loads the cache and makes sure
 * there is an instance id, and getString looks in the snapshot before defaults_. fetchAndActivate
 * skips a fetch inside the minimum interval. fetch checks the settings, posts the request with the
 * stored ETag, checks time-out, size and status, and passes the next snapshot to commit, which
 * replaces memory and saves the file.
 */
#include "core/services/remote_config_client.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QRandomGenerator>
#include <QUrl>

#include <nlohmann/json.hpp>
#include <qcoro/qcorotask.h>

#include "core/api/reply_body.h"
#include "core/api/reply_deadline.h"
#include "core/api/reply_finished.h"
#include "core/config/app_config.h"
#include "core/services/serial_file_writer.h"
#include "core/utils/logger.h"

namespace {

using json = nlohmann::ordered_json;

// 128 bits from the system random generator, written as 32 hex characters.
QString newInstanceId() {
    quint32 words[4];
    QRandomGenerator::system()->fillRange(words);
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(words), sizeof words).toHex());
}

// Trailing slashes are dropped so the joined path has exactly one. The project id and key are
// percent-encoded, and StrictMode yields an invalid URL instead of guessing at stray characters.
QUrl fetchUrl(const RemoteConfigSettings &settings) {
    QByteArray text = settings.endpoint.trimmed().toUtf8();
    while (text.endsWith('/'))
        text.chop(1);
    text += "/v1/projects/" + QUrl::toPercentEncoding(settings.projectId) +
            "/namespaces/firebase:fetch?key=" + QUrl::toPercentEncoding(settings.apiKey);
    return QUrl::fromEncoded(text, QUrl::StrictMode);
}


} // namespace

RemoteConfigClient::RemoteConfigClient(RemoteConfigSettings settings, QString appVersion,
                                       std::shared_ptr<state::Clock> clock, std::shared_ptr<SerialFileWriter> writer)
    : settings_(std::move(settings)), appVersion_(std::move(appVersion)), clock_(std::move(clock)),
      writer_(writer ? std::move(writer) : std::make_shared<SerialFileWriter>()),
      network_(std::make_unique<QNetworkAccessManager>()) {
    // Redirects are not followed, so a redirect arrives as its own 3xx status and fails the fetch
    // below.
    network_->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    if (auto stored = RemoteConfigCache::load(settings_.cachePath)) {
        snapshot_ = std::move(*stored);
        // The id counts as stored only when the cache held one; otherwise fetch saves the new id
        // before its first request.
        instanceIdStored_ = !snapshot_.appInstanceId.isEmpty();
    }
    if (snapshot_.appInstanceId.isEmpty()) snapshot_.appInstanceId = newInstanceId();
}

RemoteConfigClient::~RemoteConfigClient() = default;

QString RemoteConfigClient::getString(const QString &key) const {
    if (const auto it = snapshot_.values.find(key); it != snapshot_.values.end()) return it->second;
    if (const auto it = defaults_.find(key); it != defaults_.end()) return it->second;
    return {};
}

QCoro::Task<void> RemoteConfigClient::fetchAndActivate() {
    // Fetching stores the values it brings as activated at once: there is no
    // separate step in between that anything could observe.
    const QDateTime now = clock_->now();
    // A fetch time in the future never blocks a fetch. Otherwise, with an interval of 3600 s, a
    // call 1800 s after the last fetch returns without fetching.
    if (snapshot_.fetchedAt && *snapshot_.fetchedAt <= now &&
        snapshot_.fetchedAt->secsTo(now) < fetchSettings_.minimumFetchInterval.count())
        co_return;
    co_await fetch();
}

QCoro::Task<void> RemoteConfigClient::commit(RemoteConfigSnapshot next) {
    // shared_from_this keeps the client alive across the suspension, so the client must be owned
    // by a shared_ptr.
    const auto self = shared_from_this();
    // Kept in memory even when the file cannot be written: this run still
    // sees the values.
    snapshot_ = std::move(next);
    QCoro::Task<bool> saving = RemoteConfigCache::save(*writer_, settings_.cachePath, snapshot_);
    const bool saved = co_await std::move(saving);
    // Once saved, the id stays marked as stored even when a later save fails.
    instanceIdStored_ = saved || instanceIdStored_;
}

QCoro::Task<void> RemoteConfigClient::fetch() {
    const auto self = shared_from_this();
    // The settings are checked on every fetch and reported as errors, so no request goes out with
    // missing parts.
    if (!AppConfig::isAcceptableBaseUrl(settings_.endpoint))
        throw RemoteConfigError("the remote config endpoint is not an acceptable address");
    if (settings_.projectId.isEmpty() || settings_.appId.isEmpty() || settings_.apiKey.isEmpty())
        throw RemoteConfigError("the remote config project, app id or API key is not set");
    // The id is kept from the first fetch on, whatever its outcome.
    if (!instanceIdStored_) co_await commit(snapshot_);

    QNetworkRequest request(fetchUrl(settings_));
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    request.setRawHeader("Accept", "application/json");
    // Without a stored ETag, "*" is sent as If-None-Match.
    request.setRawHeader("If-None-Match", snapshot_.etag.isEmpty() ? QByteArray("*") : snapshot_.etag.toUtf8());
    const json body = {
        {"app_id", settings_.appId.toStdString()},
        {"app_instance_id", snapshot_.appInstanceId.toStdString()},
        {"app_version", appVersion_.toStdString()},
    };
    QNetworkReply *reply = network_->post(request, QByteArray::fromStdString(body.dump()));
    const QPointer<QNetworkReply> guard(reply);
    // The flags are shared with callbacks that may outlive this frame; the callbacks only record
    // what happened, and the checks after the reply finishes turn that into errors.
    auto tooLarge = std::make_shared<bool>(false);
    const std::shared_ptr<ReplyBody> answerBody =
        ReplyBody::collect(reply, fetchSettings_.maxAnswerBytes, [tooLarge] { *tooLarge = true; });
    auto timedOut = std::make_shared<bool>(false);
    ReplyDeadline deadline(reply, clock_, [timedOut] { *timedOut = true; });
    deadline.set(fetchSettings_.fetchTimeout);

    ReplyFinished finished(reply);  // never inside the reply's abort()
    co_await finished;
    // If the reply object was deleted while this was waiting, nothing more of it may be touched.
    if (!guard) throw RemoteConfigError("the fetch was cancelled");
    // deleteLater defers the deletion to the event loop, so the status and headers read below,
    // before the next co_await, are still there.
    reply->deleteLater();
    if (*timedOut) throw RemoteConfigError("the fetch timed out");
    if (*tooLarge)
        throw RemoteConfigError("the answer is larger than " + std::to_string(fetchSettings_.maxAnswerBytes) + " bytes");

    // With no status attribute, no HTTP answer arrived at all.
    const QVariant statusAttribute = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // The error's text may quote the address, key included: only its code.
    if (!statusAttribute.isValid())
        throw RemoteConfigError("the fetch failed (network error " + std::to_string(int(reply->error())) + ")");
    const int status = statusAttribute.toInt();
    const QDateTime fetchedAt = clock_->now();
    // Every answered fetch is stamped with the time, so a 304 also restarts the minimum interval.
    RemoteConfigSnapshot next = snapshot_;
    next.fetchedAt = fetchedAt;

    // For 304 the values and ETag stay as they are and only fetchedAt moves forward.
    if (status == 304) {
        co_await commit(std::move(next));
        co_return;
    }
    // Any other status, redirects included, throws without touching the snapshot, so the interval
    // does not restart.
    if (status != 200) throw RemoteConfigError("the fetch was answered with HTTP " + std::to_string(status));

    // read throws on a malformed body, which also leaves the snapshot as it was.
    const RemoteConfigAnswer answer = RemoteConfigAnswer::read(answerBody->take());
    // NO_CHANGE keeps the values and ETag; UPDATE, NO_TEMPLATE and EMPTY_CONFIG replace both, the
    // last two with an empty map.
    if (answer.state != RemoteConfigAnswer::State::NoChange) {
        next.values = answer.entries;  // none for an empty or absent template
        // A missing ETag header gives an empty text, so the next fetch sends "*".
        next.etag = QString::fromUtf8(reply->rawHeader("ETag"));
    }
    co_await commit(std::move(next));
}

/*
 * Loads and saves the remote configuration snapshot as one JSON object with the keys values, etag,
 * fetched_at and app_instance_id. load reads the file bounded by maxFileBytes and accepts it only
 * when every key is present with the right type. Anything else is logged, the file is set aside,
 * and the caller falls back to its defaults. save builds the same object, hands the bytes to the
 * serial writer and reports whether the file was written.
 */
#include "core/services/remote_config_cache.h"

#include <nlohmann/json.hpp>

#include "core/models/json_parse.h"
#include "core/services/local_file_read.h"
#include "core/services/serial_file_writer.h"
#include "core/utils/logger.h"

namespace {

using json = nlohmann::ordered_json;

// Callers check is_string first, because get throws on any other type.
QString stringOf(const json &value) {
    return QString::fromStdString(value.get<std::string>());
}

std::optional<RemoteConfigSnapshot> parseSnapshot(const QByteArray &bytes) {
    const std::optional<json> document = jsonparse::parse(bytes);
    if (!document || !document->is_object()) return std::nullopt;
    const json &root = *document;
    const auto values = root.find("values");
    const auto etag = root.find("etag");
    const auto fetchedAt = root.find("fetched_at");
    const auto instance = root.find("app_instance_id");
    // fetched_at may be null, which leaves fetchedAt empty; the other three keys are required.
    if (values == root.end() || !values->is_object() || etag == root.end() || !etag->is_string() ||
        fetchedAt == root.end() || !(fetchedAt->is_string() || fetchedAt->is_null()) || instance == root.end() ||
        !instance->is_string())
        return std::nullopt;

    RemoteConfigSnapshot snapshot;
    for (const auto &[key, value] : values->items()) {
        if (!value.is_string()) return std::nullopt;
        snapshot.values.emplace(QString::fromStdString(key), stringOf(value));
    }
    snapshot.etag = stringOf(*etag);
    if (fetchedAt->is_string()) {
        // A time text that Qt cannot read as ISO 8601 with milliseconds rejects the whole file.
        const QDateTime time = QDateTime::fromString(stringOf(*fetchedAt), Qt::ISODateWithMs);
        if (!time.isValid()) return std::nullopt;
        snapshot.fetchedAt = time;
    }
    snapshot.appInstanceId = stringOf(*instance);
    return snapshot;
}

} // namespace

namespace RemoteConfigCache {

std::optional<RemoteConfigSnapshot> load(const QString &path) {
    const LocalFileRead file = readLocalFile(path, maxFileBytes);
    // A missing file is the ordinary first run: nothing is logged or set aside.
    if (file.outcome == LocalFileRead::Outcome::absent) return std::nullopt;
    if (file.outcome == LocalFileRead::Outcome::failed) {
        Logger::e(QStringLiteral("remote config: cannot read %1 (%2); using the defaults").arg(path, file.error));
        return std::nullopt;
    }
    std::optional<RemoteConfigSnapshot> snapshot;
    // For an unusable outcome, snapshot stays empty and takes the set-aside branch, just like a
    // parse failure does.
    if (file.outcome == LocalFileRead::Outcome::read) snapshot = parseSnapshot(file.bytes);
    if (!snapshot) {
        // Set aside, so that no later start reads it again.
        const QString aside = setFileAside(path);
        Logger::e(QStringLiteral("remote config: %1 is not a valid cache%2; using the defaults%3")
                      .arg(path, file.error.isEmpty() ? QString() : QStringLiteral(" (") + file.error + u')',
                           aside.isEmpty() ? QString() : QStringLiteral(", the file is kept as ") + aside));
    }
    return snapshot;
}

QCoro::Task<bool> save(SerialFileWriter &writer, const QString &path, const RemoteConfigSnapshot &snapshot) {
    json values = json::object();
    for (const auto &[key, value] : snapshot.values)
        values[key.toStdString()] = value.toStdString();
    json root = {
        {"values", std::move(values)},
        {"etag", snapshot.etag.toStdString()},
        {"fetched_at", snapshot.fetchedAt ? json(snapshot.fetchedAt->toUTC().toString(Qt::ISODateWithMs).toStdString())
                                          : json(nullptr)},
        {"app_instance_id", snapshot.appInstanceId.toStdString()},
    };
    // The replace handler swaps invalid UTF-8 for U+FFFD instead of throwing, so a bad text never
    // makes the dump fail.
    QByteArray bytes = QByteArray::fromStdString(root.dump(2, ' ', false, json::error_handler_t::replace));

    QCoro::Task<FileWriteResult> writing = writer.write(path, std::move(bytes));
    const FileWriteResult result = co_await std::move(writing);
    if (!result.ok) Logger::e(QStringLiteral("remote config: %1").arg(result.error));
    co_return result.ok;
}

} // namespace RemoteConfigCache

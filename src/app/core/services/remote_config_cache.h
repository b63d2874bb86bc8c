#pragma once

#include <map>
#include <optional>

#include <QCoroTask>
#include <QDateTime>
#include <QString>

class SerialFileWriter;

// What the remote configuration keeps between runs: the activated values,
// the ETag they came with, the time of the last successful fetch and the
// app instance id sent with every fetch. One JSON file of its own, 0600,
// replaced atomically.
struct RemoteConfigSnapshot {
    std::map<QString, QString> values;
    QString etag;
    std::optional<QDateTime> fetchedAt;
    QString appInstanceId;

    bool operator==(const RemoteConfigSnapshot &) const = default;
};

namespace RemoteConfigCache {

// Four times the largest answer a fetch takes in.
inline constexpr qint64 maxFileBytes = 16LL * 1024 * 1024;

// Nothing when the file is absent; a file that cannot be read or is not a
// well-formed snapshot is logged and counts as absent, and one that is not
// a snapshot, is larger than maxFileBytes or is no regular file (a FIFO, a
// device or a link to one, never opened) is set aside as "<path>.corrupt".
std::optional<RemoteConfigSnapshot> load(const QString &path);

// Writes the snapshot on the writer's thread. False (logged) when the file
// could not be written; the old one then stays.
QCoro::Task<bool> save(SerialFileWriter &writer, const QString &path, const RemoteConfigSnapshot &snapshot);

} // namespace RemoteConfigCache

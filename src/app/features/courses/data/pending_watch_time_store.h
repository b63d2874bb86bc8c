#pragma once

#include <map>
#include <memory>

#include <QString>
#include <QStringList>

#include "state/providers.h"

class SerialFileWriter;

// Watch time no report has delivered yet, in seconds, by account (the
// user's id) and course slug, kept in one file of the app's data folder
// (0600) so that it reaches the server later under the account that
// watched: after that account signs in again, or after a restart. The file
// holds ids, slugs and counts, nothing else (no token). It is read once,
// when first needed: a regular file up to kMaxFileBytes; anything else in
// its place (a folder, a FIFO, a longer or damaged file) is set aside, or
// left alone when it is no file, and the store starts empty. Every change is
// written through the serial file writer, never on the UI thread.
class PendingWatchTimeStore {
public:
    static constexpr qint64 kMaxFileBytes = 256 * 1024;
    // At most this many courses are kept, all accounts together; seconds
    // for a course beyond them are dropped (and logged).
    static constexpr int kMaxCourses = 2000;
    // More than a year of watching: a larger count is not one of ours.
    static constexpr qint64 kMaxSeconds = 400LL * 24 * 3600;

    PendingWatchTimeStore(QString path, std::shared_ptr<SerialFileWriter> writer);
    PendingWatchTimeStore(const PendingWatchTimeStore &) = delete;
    PendingWatchTimeStore &operator=(const PendingWatchTimeStore &) = delete;

    static QString defaultPath();

    // Adds `seconds` (nothing unless above 0) to what `account` keeps for
    // the course.
    void add(qint64 account, const QString &slug, qint64 seconds);
    // Takes everything `account` keeps for the course out of the store.
    qint64 take(qint64 account, const QString &slug);
    qint64 seconds(qint64 account, const QString &slug) const;
    // The courses `account` keeps seconds for.
    QStringList courses(qint64 account) const;

private:
    void load() const;
    void save();

    QString m_path;
    std::shared_ptr<SerialFileWriter> m_writer;
    mutable bool m_loaded = false;
    mutable std::map<qint64, std::map<QString, qint64>> m_seconds;
};

// The run's store, at PendingWatchTimeStore::defaultPath().
extern const state::Provider<std::shared_ptr<PendingWatchTimeStore>> pendingWatchTimeStoreProvider;

/*
 * Keeps watch time that is still unsent, per account and course slug, in an in-memory map that is
 * loaded from a JSON file on first access and rewritten whole after every change. load() reads and
 * checks the file once; a file that fails any check leaves the store empty. add() and take()
 * change the map and then call save(), which serializes everything and queues the bytes on the
 * serial file writer from a detached coroutine. seconds() and courses() only load, so reading
 * never writes the file.
 */
#include "features/courses/data/pending_watch_time_store.h"

#include <algorithm>
#include <optional>

#include <QCoroTask>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <nlohmann/json.hpp>

#include "core/services/serial_file_writer.h"
#include "core/utils/logger.h"

// KeepAlive disposal keeps the one store, its loaded map and its m_loaded flag, in place for the
// whole run.
const state::Provider<std::shared_ptr<PendingWatchTimeStore>> pendingWatchTimeStoreProvider(
    [](state::Ref ref) {
        return std::make_shared<PendingWatchTimeStore>(PendingWatchTimeStore::defaultPath(),
                                                       ref.read(serialFileWriterProvider));
    },
    state::Disposal::KeepAlive);

namespace {

using json = nlohmann::json;

using PendingBook = std::map<qint64, std::map<QString, qint64>>;

// Counts course entries across all accounts: account 1 with 3 slugs and account 2 with 1 gives 4,
// the number compared with kMaxCourses.
int pendingCoursesIn(const PendingBook &book) {
    int n = 0;
    for (const auto &[account, courses] : book)
        n += int(courses.size());
    return n;
}

// The counts of a file of ours; nothing when it is not one.
std::optional<PendingBook> parsePendingBook(const QByteArray &bytes) {
    // Parsing runs without a callback and with exceptions off, so malformed text yields a
    // discarded value; that is not an object, and the check below rejects it.
    const json document = json::parse(bytes.constData(), bytes.constData() + bytes.size(), nullptr, false);
    if (!document.is_object() || !document.contains("accounts") || !document["accounts"].is_object())
        return std::nullopt;
    PendingBook book;
    // Account keys must read as integers: "42" gives 42, while "abc" fails the whole file. Keys
    // such as "042" and "42" both become 42 and merge, a repeated slug keeping the value seen
    // later.
    for (const auto &[accountText, courses] : document["accounts"].items()) {
        bool ok = false;
        const qint64 account = QString::fromStdString(accountText).toLongLong(&ok);
        if (!ok || !courses.is_object()) return std::nullopt;
        for (const auto &[slug, seconds] : courses.items()) {
            // Any count outside 1..kMaxSeconds, any non-integer count or any empty slug rejects
            // the whole file; nothing is ever partly loaded.
            if (!seconds.is_number_integer() || seconds.get<qint64>() < 1 ||
                seconds.get<qint64>() > PendingWatchTimeStore::kMaxSeconds || slug.empty())
                return std::nullopt;
            book[account][QString::fromStdString(slug)] = seconds.get<qint64>();
        }
    }
    // The course cap is checked only once the whole book is built.
    if (pendingCoursesIn(book) > PendingWatchTimeStore::kMaxCourses) return std::nullopt;
    return book;
}

} // namespace

PendingWatchTimeStore::PendingWatchTimeStore(QString path, std::shared_ptr<SerialFileWriter> writer)
    : m_path(std::move(path)), m_writer(std::move(writer)) {}

QString PendingWatchTimeStore::defaultPath() {
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
           QStringLiteral("/pending_watch_time.json");
}

// m_loaded is set before any reading, so a missing or rejected file is never tried again during
// the run.
void PendingWatchTimeStore::load() const {
    if (m_loaded) return;
    m_loaded = true;
    const QFileInfo info(m_path);
    // A missing path that is not a dangling symlink is the normal first run: the store starts
    // empty with nothing logged.
    if (!info.exists() && !info.isSymLink()) return;
    if (!info.isFile()) {
        // Never opened: a FIFO would block, a folder holds nothing of ours.
        Logger::e(QStringLiteral("watch time: %1 is not a file; starting empty").arg(m_path));
        return;
    }
    QFile file(m_path);
    std::optional<PendingBook> book;
    // The stat size is checked before opening, and the read takes at most one byte over the limit,
    // so a file that grew after the stat is still caught by the size check on the bytes.
    if (info.size() <= kMaxFileBytes && file.open(QIODevice::ReadOnly)) {
        const QByteArray bytes = file.read(kMaxFileBytes + 1);
        if (bytes.size() <= kMaxFileBytes) book = parsePendingBook(bytes);
        file.close();
    }
    // Reached when the file would not open, was too long or did not parse; an empty name from
    // setFileAside drops the "kept as" part of the message.
    if (!book) {
        const QString aside = setFileAside(m_path);
        Logger::e(QStringLiteral("watch time: %1 is not a readable store; starting empty%2")
                      .arg(m_path, aside.isEmpty() ? QString() : QStringLiteral(", the file is kept as ") + aside));
        return;
    }
    m_seconds = std::move(*book);
}

// Builds {"accounts": {"<id>": {"<slug>": seconds}}} from the whole map, leaving out accounts
// whose maps are empty.
void PendingWatchTimeStore::save() {
    json accounts = json::object();
    for (const auto &[account, courses] : m_seconds) {
        json entries = json::object();
        for (const auto &[slug, seconds] : courses)
            entries[slug.toStdString()] = seconds;
        if (!entries.empty()) accounts[std::to_string(account)] = std::move(entries);
    }
    const json document = {{"accounts", std::move(accounts)}};
    // Indent 2, non-ASCII kept as is, and invalid UTF-8 replaced, so dumping never throws on an
    // odd slug.
    QByteArray bytes = QByteArray::fromStdString(document.dump(2, ' ', false, json::error_handler_t::replace));
    if (m_writer == nullptr) return;
    // Queued in order; the answer is only logged.
    (void)[](std::shared_ptr<SerialFileWriter> writer, QString path, QByteArray body) -> QCoro::Task<> {
        QCoro::Task<FileWriteResult> writing = writer->write(std::move(path), std::move(body));
        const FileWriteResult result = co_await std::move(writing);
        if (!result.ok) Logger::e(QStringLiteral("watch time: %1").arg(result.error));
    }(m_writer, m_path, std::move(bytes));
}

// Loads before changing anything, so a first add merges with what the file already holds.
void PendingWatchTimeStore::add(qint64 account, const QString &slug, qint64 seconds) {
    if (seconds < 1 || slug.isEmpty()) return;
    load();
    // This may create an empty account map; the rejection branch erases it again so no empty entry
    // is left behind.
    auto &courses = m_seconds[account];
    // The cap applies only to new slugs: at 2000 entries a new course is dropped, while a course
    // already kept still grows.
    if (!courses.contains(slug) && pendingCoursesIn(m_seconds) >= kMaxCourses) {
        Logger::e(QStringLiteral("watch time: too many courses kept; %1 seconds for %2 are dropped")
                      .arg(seconds)
                      .arg(slug));
        if (courses.empty()) m_seconds.erase(account);
        return;
    }
    qint64 &kept = courses[slug];
    // Saturates: 34559990 kept plus 20 gives 34560000 (kMaxSeconds), not 34560010.
    kept = std::min(kMaxSeconds, kept + seconds);
    save();
}

// Returns 0 when nothing is kept and then leaves the file untouched; otherwise the entry, and an
// account left empty, are removed before saving.
qint64 PendingWatchTimeStore::take(qint64 account, const QString &slug) {
    load();
    const auto courses = m_seconds.find(account);
    if (courses == m_seconds.end()) return 0;
    const auto entry = courses->second.find(slug);
    if (entry == courses->second.end()) return 0;
    const qint64 seconds = entry->second;
    courses->second.erase(entry);
    if (courses->second.empty()) m_seconds.erase(courses);
    save();
    return seconds;
}

qint64 PendingWatchTimeStore::seconds(qint64 account, const QString &slug) const {
    load();
    const auto courses = m_seconds.find(account);
    if (courses == m_seconds.end()) return 0;
    const auto entry = courses->second.find(slug);
    return entry == courses->second.end() ? 0 : entry->second;
}

// Slugs come out in QString order, since the inner map is sorted by key.
QStringList PendingWatchTimeStore::courses(qint64 account) const {
    load();
    QStringList slugs;
    const auto courses = m_seconds.find(account);
    if (courses != m_seconds.end())
        for (const auto &[slug, seconds] : courses->second)
            slugs << slug;
    return slugs;
}

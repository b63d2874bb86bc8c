#pragma once

#include <QCoroTask>
#include <QString>
#include <QStringList>

#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>

// The JSON types a preference can hold. Other is anything the file holds that
// none of the setters writes (null, an object, a mixed list): it is kept as it
// is, but no typed getter returns it.
enum class PreferenceType { Text, Bool, Integer, Double, StringList, Other };

// A typed getter was used on an entry of another type.
class PreferenceTypeError : public std::runtime_error {
public:
    PreferenceTypeError(QString key, PreferenceType expected, PreferenceType actual);

    const QString &key() const { return m_key; }
    PreferenceType expected() const { return m_expected; }
    PreferenceType actual() const { return m_actual; }

private:
    QString m_key;
    PreferenceType m_expected;
    PreferenceType m_actual;
};

class SerialFileWriter;

// The app's preferences: one JSON object in one file, read once when opened.
//
// Getters return nullopt for a missing key and throw PreferenceTypeError for an
// entry of another type. Every write saves the whole file atomically (mode
// 0600, its folder created 0700) on the writer's thread, so the UI never
// waits for the disk. Memory changes at once, so reads see the newest value;
// the task completes with true once the file holds the change, or with false
// when saving it failed, and the change is then taken back out of memory (a
// failed change never reaches the file through a later write either).
// Writes reach the file in the order they were made.
//
// A file that cannot be read opens as an empty store and is left as it is
// until the first successful write replaces it; one that is not a JSON
// object (or nests deeper than jsonparse allows), is larger than
// maxFileBytes or is no regular file at all (a FIFO, a device or a link to
// one, which are never opened) is set aside as "<path>.corrupt" and the
// store opens empty. Either way entriesLost() then says so.
//
// Used from one thread, which has an event loop for the results.
class PreferencesStore {
public:
    // AppConfigLocation + "/preferences.json".
    static QString defaultPath();
    // Writes go through `writer`; without one the store has one of its own.
    // Destroying the store does not drop its writes: the writer finishes
    // them (one of its own before the store is gone).
    static std::unique_ptr<PreferencesStore> open(const QString &path = defaultPath(),
                                                  std::shared_ptr<SerialFileWriter> writer = {});
    ~PreferencesStore();

    PreferencesStore(const PreferencesStore &) = delete;
    PreferencesStore &operator=(const PreferencesStore &) = delete;

    // Far above what the app writes (a long downloads list of several accounts).
    static constexpr qint64 maxFileBytes = 16 * 1024 * 1024;

    QString path() const { return m_path; }
    // The file was there but its entries could not be taken: what they
    // pointed at (the downloads lists) is unknown to this run.
    bool entriesLost() const { return m_entriesLost; }

    std::optional<QString> getString(const QString &key) const;
    std::optional<bool> getBool(const QString &key) const;
    std::optional<qint64> getInt(const QString &key) const;
    std::optional<double> getDouble(const QString &key) const;
    std::optional<QStringList> getStringList(const QString &key) const;
    bool containsKey(const QString &key) const;
    QStringList keys() const;

    QCoro::Task<bool> setString(const QString &key, const QString &value);
    QCoro::Task<bool> setBool(const QString &key, bool value);
    QCoro::Task<bool> setInt(const QString &key, qint64 value);
    // Fails at once for NaN and infinities, which JSON cannot hold.
    QCoro::Task<bool> setDouble(const QString &key, double value);
    QCoro::Task<bool> setStringList(const QString &key, const QStringList &value);
    QCoro::Task<bool> remove(const QString &key);
    QCoro::Task<bool> clear();

private:
    // An entry of type Other, kept as its JSON text so it is written back as read.
    struct OtherValue {
        std::string json;
    };
    using Value = std::variant<QString, bool, qint64, double, QStringList, OtherValue>;
    using Entries = std::map<QString, Value>;
    struct Format;  // the file's JSON

    // One write: a key set (value) or removed (no value), or everything
    // removed (no key either).
    struct Change {
        std::optional<QString> key;
        std::optional<Value> value;
        void applyTo(Entries &entries) const;
    };
    // What the UI thread knows: memory, the file as last confirmed, and the
    // writes still on their way, oldest first. Shared with the writes in
    // flight, which may finish after the store is gone.
    struct Book {
        struct InFlight {
            quint64 id;
            Change change;
            std::optional<bool> saved;
        };
        Entries entries;
        Entries confirmed;
        std::deque<InFlight> inFlight;
        quint64 nextId = 0;

        void settle(quint64 id, bool saved);
    };

    PreferencesStore(QString path, Entries entries, std::shared_ptr<SerialFileWriter> writer);
    static PreferenceType typeOf(const Value &value);

    template<typename T>
    std::optional<T> get(const QString &key) const;
    QCoro::Task<bool> set(const QString &key, Value value);
    QCoro::Task<bool> commit(Change change);

    QString m_path;
    bool m_entriesLost = false;
    std::shared_ptr<Book> m_book;
    // The entries as the file holds them, touched only by jobs on the
    // writer's thread, one at a time.
    std::shared_ptr<Entries> m_onDisk;
    // Last: destroyed first, so a writer of the store's own finishes its
    // writes while everything else is still there.
    std::shared_ptr<SerialFileWriter> m_writer;
};

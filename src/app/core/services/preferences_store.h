#pragma once

#include <QString>
#include <QStringList>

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

// The app's preferences: one JSON object in one file, read once when opened.
//
// Getters return nullopt for a missing key and throw PreferenceTypeError for an
// entry of another type. Every write saves the whole file atomically (mode
// 0600, its folder created 0700) and changes memory only once the file is
// saved; it returns false, changing nothing, when saving fails.
//
// A file that cannot be read or parsed opens as an empty store and is left as
// it is until the first successful write replaces it.
//
// Used from one thread.
class PreferencesStore {
public:
    // AppConfigLocation + "/preferences.json".
    static QString defaultPath();
    static std::unique_ptr<PreferencesStore> open(const QString &path = defaultPath());

    PreferencesStore(const PreferencesStore &) = delete;
    PreferencesStore &operator=(const PreferencesStore &) = delete;

    QString path() const { return m_path; }

    std::optional<QString> getString(const QString &key) const;
    std::optional<bool> getBool(const QString &key) const;
    std::optional<qint64> getInt(const QString &key) const;
    std::optional<double> getDouble(const QString &key) const;
    std::optional<QStringList> getStringList(const QString &key) const;
    bool containsKey(const QString &key) const;
    QStringList keys() const;

    bool setString(const QString &key, const QString &value);
    bool setBool(const QString &key, bool value);
    bool setInt(const QString &key, qint64 value);
    // Fails for NaN and infinities, which JSON cannot hold.
    bool setDouble(const QString &key, double value);
    bool setStringList(const QString &key, const QStringList &value);
    bool remove(const QString &key);
    bool clear();

private:
    // An entry of type Other, kept as its JSON text so it is written back as read.
    struct OtherValue {
        std::string json;
    };
    using Value = std::variant<QString, bool, qint64, double, QStringList, OtherValue>;
    using Entries = std::map<QString, Value>;
    struct Format;  // the file's JSON

    PreferencesStore(QString path, Entries entries);
    static PreferenceType typeOf(const Value &value);

    template<typename T>
    std::optional<T> get(const QString &key) const;
    bool set(const QString &key, Value value);
    bool commit(Entries entries);

    QString m_path;
    Entries m_entries;
};

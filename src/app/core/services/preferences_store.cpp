#include "core/services/preferences_store.h"

#include "core/utils/logger.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>
#include <utility>

namespace {

using Json = nlohmann::ordered_json;

QString typeName(PreferenceType type)
{
    switch (type) {
    case PreferenceType::Text: return QStringLiteral("text");
    case PreferenceType::Bool: return QStringLiteral("a bool");
    case PreferenceType::Integer: return QStringLiteral("an integer");
    case PreferenceType::Double: return QStringLiteral("a double");
    case PreferenceType::StringList: return QStringLiteral("a list of texts");
    case PreferenceType::Other: break;
    }
    return QStringLiteral("another JSON value");
}

// Creates the missing folders of `dir` as 0700; existing ones are left alone.
bool ensureFolder(const QString &dir)
{
    const QFileInfo info(dir);
    if (info.isDir())
        return true;
    if (info.exists())
        return false;
    const QString parent = info.absolutePath();
    if (parent == info.absoluteFilePath() || !ensureFolder(parent))
        return false;
    return QDir().mkdir(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)
        || QFileInfo(dir).isDir();
}

} // namespace

PreferenceTypeError::PreferenceTypeError(QString key, PreferenceType expected, PreferenceType actual)
    : std::runtime_error(QStringLiteral("preference \"%1\" holds %2, not %3")
                             .arg(key, typeName(actual), typeName(expected))
                             .toStdString())
    , m_key(std::move(key))
    , m_expected(expected)
    , m_actual(actual)
{
}

struct PreferencesStore::Format {
    static Value fromJson(const Json &json)
    {
        if (json.is_string())
            return QString::fromStdString(json.get<std::string>());
        if (json.is_boolean())
            return json.get<bool>();
        // The parser gives non-negative integers the unsigned type.
        if (json.is_number_unsigned()) {
            const auto value = json.get<std::uint64_t>();
            if (value <= std::uint64_t(std::numeric_limits<qint64>::max()))
                return Value(std::in_place_type<qint64>, qint64(value));
            return OtherValue{json.dump()};
        }
        if (json.is_number_integer())
            return Value(std::in_place_type<qint64>, json.get<std::int64_t>());
        if (json.is_number_float())
            return json.get<double>();
        if (json.is_array()) {
            QStringList list;
            for (const auto &item : json) {
                if (!item.is_string())
                    return OtherValue{json.dump()};
                list.append(QString::fromStdString(item.get<std::string>()));
            }
            return list;
        }
        return OtherValue{json.dump()};
    }

    static Json toJson(const Value &value)
    {
        return std::visit(
            [](const auto &v) -> Json {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, QString>) {
                    return v.toStdString();
                } else if constexpr (std::is_same_v<T, QStringList>) {
                    Json list = Json::array();
                    for (const QString &item : v)
                        list.push_back(item.toStdString());
                    return list;
                } else if constexpr (std::is_same_v<T, OtherValue>) {
                    return Json::parse(v.json);
                } else {
                    return v;
                }
            },
            value);
    }

    // nullopt when the bytes are not one JSON object.
    static std::optional<Entries> parse(const QByteArray &bytes)
    {
        const Json document = Json::parse(bytes.cbegin(), bytes.cend(), nullptr, false);
        if (document.is_discarded() || !document.is_object())
            return std::nullopt;
        Entries entries;
        for (const auto &[key, value] : document.items())
            entries.insert_or_assign(QString::fromStdString(key), fromJson(value));
        return entries;
    }

    static std::optional<QByteArray> dump(const Entries &entries)
    {
        try {
            Json document = Json::object();
            for (const auto &[key, value] : entries)
                document[key.toStdString()] = toJson(value);
            return QByteArray::fromStdString(document.dump(2) + '\n');
        } catch (const nlohmann::json::exception &) {
            return std::nullopt;
        }
    }
};

QString PreferencesStore::defaultPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation)
        + QStringLiteral("/preferences.json");
}

std::unique_ptr<PreferencesStore> PreferencesStore::open(const QString &path)
{
    Entries entries;
    QFile file(path);
    if (file.exists()) {
        if (!file.open(QIODevice::ReadOnly)) {
            Logger::e(QStringLiteral("preferences: cannot read %1 (%2); starting empty")
                          .arg(path, file.errorString()));
        } else {
            const QByteArray bytes = file.readAll();
            if (file.error() != QFileDevice::NoError) {
                Logger::e(QStringLiteral("preferences: cannot read %1 (%2); starting empty")
                              .arg(path, file.errorString()));
            } else if (auto parsed = Format::parse(bytes)) {
                entries = std::move(*parsed);
            } else {
                Logger::e(QStringLiteral("preferences: %1 is not a JSON object; starting empty, "
                                         "the file is replaced on the next write")
                              .arg(path));
            }
        }
    }
    return std::unique_ptr<PreferencesStore>(new PreferencesStore(path, std::move(entries)));
}

PreferencesStore::PreferencesStore(QString path, Entries entries)
    : m_path(std::move(path))
    , m_entries(std::move(entries))
{
}

PreferenceType PreferencesStore::typeOf(const Value &value)
{
    static_assert(std::variant_size_v<Value> == 6, "PreferenceType follows Value's alternatives");
    return static_cast<PreferenceType>(value.index());
}

template<typename T>
std::optional<T> PreferencesStore::get(const QString &key) const
{
    const auto it = m_entries.find(key);
    if (it == m_entries.end())
        return std::nullopt;
    if (const T *value = std::get_if<T>(&it->second))
        return *value;
    throw PreferenceTypeError(key, typeOf(Value(std::in_place_type<T>)), typeOf(it->second));
}

std::optional<QString> PreferencesStore::getString(const QString &key) const
{
    return get<QString>(key);
}

std::optional<bool> PreferencesStore::getBool(const QString &key) const
{
    return get<bool>(key);
}

std::optional<qint64> PreferencesStore::getInt(const QString &key) const
{
    return get<qint64>(key);
}

std::optional<double> PreferencesStore::getDouble(const QString &key) const
{
    return get<double>(key);
}

std::optional<QStringList> PreferencesStore::getStringList(const QString &key) const
{
    return get<QStringList>(key);
}

bool PreferencesStore::containsKey(const QString &key) const
{
    return m_entries.contains(key);
}

QStringList PreferencesStore::keys() const
{
    QStringList keys;
    keys.reserve(qsizetype(m_entries.size()));
    for (const auto &entry : m_entries)
        keys.append(entry.first);
    return keys;
}

bool PreferencesStore::setString(const QString &key, const QString &value)
{
    return set(key, Value(std::in_place_type<QString>, value));
}

bool PreferencesStore::setBool(const QString &key, bool value)
{
    return set(key, Value(std::in_place_type<bool>, value));
}

bool PreferencesStore::setInt(const QString &key, qint64 value)
{
    return set(key, Value(std::in_place_type<qint64>, value));
}

bool PreferencesStore::setDouble(const QString &key, double value)
{
    if (!std::isfinite(value)) {
        Logger::e(QStringLiteral("preferences: \"%1\" not written: not a finite number").arg(key));
        return false;
    }
    return set(key, Value(std::in_place_type<double>, value));
}

bool PreferencesStore::setStringList(const QString &key, const QStringList &value)
{
    return set(key, Value(std::in_place_type<QStringList>, value));
}

bool PreferencesStore::remove(const QString &key)
{
    if (!m_entries.contains(key))
        return true;
    Entries entries = m_entries;
    entries.erase(key);
    return commit(std::move(entries));
}

bool PreferencesStore::clear()
{
    return commit({});
}

bool PreferencesStore::set(const QString &key, Value value)
{
    Entries entries = m_entries;
    entries.insert_or_assign(key, std::move(value));
    return commit(std::move(entries));
}

// Memory changes only after the file has been saved, so the two always agree.
bool PreferencesStore::commit(Entries entries)
{
    const std::optional<QByteArray> bytes = Format::dump(entries);
    if (!bytes) {
        Logger::e(QStringLiteral("preferences: cannot encode %1").arg(m_path));
        return false;
    }
    const QString folder = QFileInfo(m_path).absolutePath();
    if (!ensureFolder(folder)) {
        Logger::e(QStringLiteral("preferences: cannot create the folder %1").arg(folder));
        return false;
    }
    QSaveFile file(m_path);
    const bool saved = file.open(QIODevice::WriteOnly)
        && file.setPermissions(QFile::ReadOwner | QFile::WriteOwner)
        && file.write(*bytes) == bytes->size()
        && file.commit();
    if (!saved) {
        Logger::e(QStringLiteral("preferences: cannot write %1 (%2)").arg(m_path, file.errorString()));
        file.cancelWriting();
        return false;
    }
    m_entries = std::move(entries);
    return true;
}

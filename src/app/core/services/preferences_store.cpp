/*
 * Keeps the preferences as a map of typed values in memory and mirrors that map into one JSON file
 * through a serial writer. open reads and parses the file once, and falls back to an empty map
 * when it cannot; the getters read the Book's in-memory entries. Every setter, remove and clear
 * becomes a Change that commit applies to memory at once and then hands to the writer as a job.
 * The job applies the same Change to m_onDisk, the writer-side copy of the file's content, and
 * saves the whole object. Book::settle then folds the results back in write order and rolls memory
 * back when a write failed.
 */
#include "core/services/preferences_store.h"

#include "core/models/json_parse.h"
#include "core/services/local_file_read.h"
#include "core/services/serial_file_writer.h"
#include "core/utils/logger.h"

#include <QStandardPaths>

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>
#include <utility>

namespace {

using Json = nlohmann::ordered_json;

// Gives the wording for each type in PreferenceTypeError's message; Other, and any value outside
// the listed enumerators, gets the last text.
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

// A write that needs no disk: its result at once.
QCoro::Task<bool> done(bool result)
{
    co_return result;
}

} // namespace

// The message names the held type before the expected one: for example, key "x" holding 5 and read
// with getString gives: preference "x" holds an integer, not text.
PreferenceTypeError::PreferenceTypeError(QString key, PreferenceType expected, PreferenceType actual)
    : std::runtime_error(QStringLiteral("preference \"%1\" holds %2, not %3")
                             .arg(key, typeName(actual), typeName(expected))
                             .toStdString())
    , m_key(std::move(key))
    , m_expected(expected)
    , m_actual(actual)
{
}

// Converts between the file's JSON and Entries and holds no state, so open on the UI thread and
// write jobs on the writer's thread can both call it.
struct PreferencesStore::Format {
    // Maps each JSON value to the Value alternative whose setter would have written it; anything
    // else becomes OtherValue holding its dumped text, so the next save writes it back unchanged.
    static Value fromJson(const Json &json)
    {
        if (json.is_string())
            return QString::fromStdString(json.get<std::string>());
        if (json.is_boolean())
            return json.get<bool>();
        // The parser gives non-negative integers the unsigned type.
        if (json.is_number_unsigned()) {
            const auto value = json.get<std::uint64_t>();
            // Example: 2^63 is above qint64's maximum of 2^63−1, so it is kept as OtherValue text
            // instead of wrapping to a negative number.
            if (value <= std::uint64_t(std::numeric_limits<qint64>::max()))
                return Value(std::in_place_type<qint64>, qint64(value));
            return OtherValue{json.dump()};
        }
        if (json.is_number_integer())
            return Value(std::in_place_type<qint64>, json.get<std::int64_t>());
        if (json.is_number_float())
            return json.get<double>();
        // An array counts as a string list only when every item is a string; one item of any other
        // type keeps the whole array as OtherValue. An empty array becomes an empty list.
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

    // Reverses fromJson. QString and QStringList go through std::string, OtherValue is parsed back
    // from its stored text, and bool, qint64 and double convert directly.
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

    // nullopt when the bytes are not one JSON object (of bounded depth).
    static std::optional<Entries> parse(const QByteArray &bytes)
    {
        // jsonparse::parse bounds the depth and yields nullopt for unreadable bytes; a valid
        // document whose top level is an array or a scalar is refused here too.
        const std::optional<Json> document = jsonparse::parse(bytes);
        if (!document || !document->is_object())
            return std::nullopt;
        Entries entries;
        for (const auto &[key, value] : document->items())
            entries.insert_or_assign(QString::fromStdString(key), fromJson(value));
        return entries;
    }

    // Any nlohmann exception, whether it comes from dumping or from parsing an OtherValue back,
    // becomes nullopt, and the write job reports that as a failed write.
    static std::optional<QByteArray> dump(const Entries &entries)
    {
        try {
            Json document = Json::object();
            // Entries is a std::map, so the saved object lists its keys in QString order, not in
            // the order the file had them when it was read.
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

// Reads the file once, bounded by maxFileBytes. An absent file starts empty without counting as a
// loss; a failed read starts empty and leaves the file in place.
std::unique_ptr<PreferencesStore> PreferencesStore::open(const QString &path, std::shared_ptr<SerialFileWriter> writer)
{
    Entries entries;
    bool entriesLost = false;
    const LocalFileRead file = readLocalFile(path, maxFileBytes);
    switch (file.outcome) {
    case LocalFileRead::Outcome::absent:
        break;
    case LocalFileRead::Outcome::failed:
        entriesLost = true;
        Logger::e(QStringLiteral("preferences: cannot read %1 (%2); starting empty").arg(path, file.error));
        break;
    case LocalFileRead::Outcome::read:
        if (auto parsed = Format::parse(file.bytes)) {
            entries = std::move(*parsed);
            break;
        }
        // Bytes that were read in full but are not a JSON object are handled exactly like a file
        // readLocalFile already judged unusable.
        [[fallthrough]];
    case LocalFileRead::Outcome::unusable: {
        // Set aside, so that no later start reads it again.
        entriesLost = true;
        // An empty result from setFileAside picks the log's other wording, which says the next
        // write replaces the file.
        const QString aside = setFileAside(path);
        Logger::e(QStringLiteral("preferences: %1 is not a readable JSON object%2; starting empty, %3")
                      .arg(path, file.error.isEmpty() ? QString() : QStringLiteral(" (") + file.error + u')',
                           aside.isEmpty() ? QStringLiteral("the file is replaced on the next write")
                                           : QStringLiteral("the file is kept as ") + aside));
        break;
    }
    }
    // A store without a shared writer gets its own, so commit always has one to submit to.
    if (!writer)
        writer = std::make_shared<SerialFileWriter>();
    // Built with new because the constructor is private to the class.
    auto store = std::unique_ptr<PreferencesStore>(new PreferencesStore(path, std::move(entries), std::move(writer)));
    store->m_entriesLost = entriesLost;
    return store;
}

// All three views start equal: the writer's copy of the file and confirmed are copied from the
// read entries before memory takes them by move, so that move must stay last.
PreferencesStore::PreferencesStore(QString path, Entries entries, std::shared_ptr<SerialFileWriter> writer)
    : m_path(std::move(path))
    , m_book(std::make_shared<Book>())
    , m_onDisk(std::make_shared<Entries>(entries))
    , m_writer(std::move(writer))
{
    m_book->confirmed = entries;
    m_book->entries = std::move(entries);
}

PreferencesStore::~PreferencesStore() = default;

PreferenceType PreferencesStore::typeOf(const Value &value)
{
    // The cast depends on PreferenceType listing its members in the same order as Value's
    // alternatives (QString is Text, and so on up to OtherValue as Other); the assert checks only
    // the count.
    static_assert(std::variant_size_v<Value> == 6, "PreferenceType follows Value's alternatives");
    return static_cast<PreferenceType>(value.index());
}

// Reads memory, which already holds changes not yet saved. The expected type comes from a
// default-built T, so get<bool> on an entry holding "abc" throws with Bool expected and Text
// actual.
template<typename T>
std::optional<T> PreferencesStore::get(const QString &key) const
{
    const auto it = m_book->entries.find(key);
    if (it == m_book->entries.end())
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
    return m_book->entries.contains(key);
}

// Keys come out in the map's QString order.
QStringList PreferencesStore::keys() const
{
    QStringList keys;
    keys.reserve(qsizetype(m_book->entries.size()));
    for (const auto &entry : m_book->entries)
        keys.append(entry.first);
    return keys;
}

QCoro::Task<bool> PreferencesStore::setString(const QString &key, const QString &value)
{
    return set(key, Value(std::in_place_type<QString>, value));
}

QCoro::Task<bool> PreferencesStore::setBool(const QString &key, bool value)
{
    return set(key, Value(std::in_place_type<bool>, value));
}

QCoro::Task<bool> PreferencesStore::setInt(const QString &key, qint64 value)
{
    return set(key, Value(std::in_place_type<qint64>, value));
}

QCoro::Task<bool> PreferencesStore::setDouble(const QString &key, double value)
{
    // Refused before anything enters memory, so reads never see a value the file cannot hold.
    if (!std::isfinite(value)) {
        Logger::e(QStringLiteral("preferences: \"%1\" not written: not a finite number").arg(key));
        return done(false);
    }
    return set(key, Value(std::in_place_type<double>, value));
}

QCoro::Task<bool> PreferencesStore::setStringList(const QString &key, const QStringList &value)
{
    return set(key, Value(std::in_place_type<QStringList>, value));
}

QCoro::Task<bool> PreferencesStore::remove(const QString &key)
{
    // Removing an absent key succeeds without a write; clear below always writes, even on an empty
    // store.
    if (!m_book->entries.contains(key))
        return done(true);
    return commit(Change{key, std::nullopt});
}

QCoro::Task<bool> PreferencesStore::clear()
{
    return commit(Change{std::nullopt, std::nullopt});
}

QCoro::Task<bool> PreferencesStore::set(const QString &key, Value value)
{
    return commit(Change{key, std::move(value)});
}

// The same function updates memory, confirmed and the writer's copy, so all three stay in step by
// replaying identical Changes.
void PreferencesStore::Change::applyTo(Entries &entries) const
{
    if (!key)
        entries.clear();
    else if (value)
        entries.insert_or_assign(*key, *value);
    else
        entries.erase(*key);
}

// Results are taken in the order the writes were made, so `confirmed` follows
// the file exactly as the writer's thread changed it.
void PreferencesStore::Book::settle(quint64 id, bool saved)
{
    // Results may come back out of order, so each one is first recorded on its own write, and only
    // a leading run of settled writes is popped.
    for (InFlight &write : inFlight) {
        if (write.id == id)
            write.saved = saved;
    }
    // Example: writes 1, 2 and 3 are in flight and 2 reports first, so nothing pops; when 1
    // reports, 1 and 2 are applied to confirmed if saved and then popped, and 3 stays.
    while (!inFlight.empty() && inFlight.front().saved) {
        if (*inFlight.front().saved)
            inFlight.front().change.applyTo(confirmed);
        inFlight.pop_front();
    }
    // On success memory already holds the change, so nothing is left to do.
    if (saved)
        return;
    // The failed change leaves memory; the writes after it stay.
    entries = confirmed;
    // Memory is rebuilt as confirmed plus every write still pending or saved. For example, if set
    // a=1 fails while set b=2 is pending, memory becomes confirmed with b=2 and without a.
    for (const InFlight &write : inFlight) {
        if (write.saved != false)
            write.change.applyTo(entries);
    }
}

// The change reaches memory before anything suspends, so a read right after a set sees it; the id
// ties the writer's result back to this Change in settle.
QCoro::Task<bool> PreferencesStore::commit(Change change)
{
    // Nothing of `this` is touched after the write: the store may be gone.
    const std::shared_ptr<Book> book = m_book;
    const QString path = m_path;
    const quint64 id = book->nextId++;
    change.applyTo(book->entries);
    book->inFlight.push_back(Book::InFlight{id, change, std::nullopt});

    // The job captures shared pointers and copies, never this. It advances m_onDisk only after the
    // file was saved, so a failed write leaves later jobs building on the last saved content.
    SerialFileWriter::Job job = [onDisk = m_onDisk, path, change]() -> FileWriteResult {
        Entries next = *onDisk;
        change.applyTo(next);
        const std::optional<QByteArray> bytes = Format::dump(next);
        if (!bytes)
            return FileWriteResult::failure(QStringLiteral("cannot encode %1").arg(path));
        FileWriteResult result = saveFileAtomically(path, *bytes);
        if (result.ok)
            *onDisk = std::move(next);
        return result;
    };
    QCoro::Task<FileWriteResult> writing = m_writer->submit(std::move(job));
    const FileWriteResult result = co_await std::move(writing);
    // Goes through the shared Book, so it works even when the store was destroyed while the write
    // ran.
    book->settle(id, result.ok);
    if (!result.ok)
        Logger::e(QStringLiteral("preferences: %1").arg(result.error));
    co_return result.ok;
}

/*
 * Implements the strict readers. Each keyed reader looks its key up with find(), which requires an
 * object and treats absent and null alike, then converts the value with an as* helper that throws
 * JsonReadError naming the key and the expected kind. Required variants turn absence into a
 * failure through required(). Optional variants give nullopt for absence or null but still throw
 * on a wrong type. Date-times are normalised by parseIsoDateTime before Qt parses them. Shown
 * texts decode only a bounded prefix before shownText cuts them.
 */
#include "core/models/json_read.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include <QRegularExpression>

namespace jsonread {

namespace {

// [[noreturn]] lets asInt end on this call without a return statement.
[[noreturn]] void fail(const char *key, const char *expected)
{
    throw JsonReadError(std::string("JSON key \"") + key + "\": expected " + expected);
}

// The returned pointer points into `object` and stays valid only as long as `object` does.
const json *find(const json &object, const char *key)
{
    if (!object.is_object())
        throw JsonReadError(std::string("JSON key \"") + key + "\": not inside an object");
    const auto it = object.find(key);
    return it == object.end() || it->is_null() ? nullptr : &*it;
}

QString asString(const json &value, const char *key)
{
    if (!value.is_string())
        fail(key, "a text");
    return QString::fromStdString(value.get<std::string>());
}

// Decodes no more of a long text than its cut needs: every character takes
// at most three bytes of UTF-8 (a pair four), so this many bytes hold more
// than `limit` whole characters before any sequence the prefix breaks.
QString asShownText(const json &value, const char *key, qsizetype limit)
{
    if (!value.is_string())
        fail(key, "a text");
    const std::string &text = value.get_ref<const std::string &>();
    // For limit 10, enough is 36 bytes. A text of up to 36 bytes is decoded whole. A longer one is
    // decoded from its first 36 bytes, which hold at least 12 whole characters, so a sequence
    // broken at the cut lies past the point where shownText cuts. A limit of 0 or less skips the
    // prefix and hands over the whole text.
    const std::size_t enough = std::size_t(limit + 2) * 3;
    if (limit <= 0 || text.size() <= enough)
        return shownText(QString::fromStdString(text), limit);
    return shownText(QString::fromUtf8(text.data(), qsizetype(enough)), limit);
}

qint64 asInt(const json &value, const char *key)
{
    // nlohmann also reports unsigned values as is_number_integer, so the unsigned case must be
    // checked first: 9223372036854775808 fails here instead of wrapping.
    if (value.is_number_unsigned()) {
        // Above the signed range it would wrap to a negative number.
        const auto number = value.get<std::uint64_t>();
        if (number > std::uint64_t(std::numeric_limits<qint64>::max()))
            fail(key, "an integer in range");
        return qint64(number);
    }
    if (value.is_number_integer())
        return value.get<qint64>();
    if (value.is_number_float()) {
        // trunc cuts toward zero: 2.9 gives 2 and -2.9 gives -2. The upper test is >= because
        // double(max) rounds up to 2^63, which does not fit, while min is exactly -2^63. NaN and
        // infinities fail.
        const double number = std::trunc(value.get<double>());
        if (!std::isfinite(number) || number < double(std::numeric_limits<qint64>::min())
            || number >= double(std::numeric_limits<qint64>::max()))
            fail(key, "an integer in range");
        return qint64(number);
    }
    fail(key, "a number");
}

double asDouble(const json &value, const char *key)
{
    if (!value.is_number())
        fail(key, "a number");
    // Integer values are accepted as well and converted to double.
    return value.get<double>();
}

bool asBool(const json &value, const char *key)
{
    // Numbers and texts such as "true" are not coerced.
    if (!value.is_boolean())
        fail(key, "a truth value");
    return value.get<bool>();
}

// "2024-01-15", then "T" or a blank and the time, then "Z" or an offset.
QDateTime parseIsoDateTime(QString text)
{
    text = text.trimmed();
    // "2024-01-15 10:00:00Z" becomes "2024-01-15T10:00:00Z". The size check keeps a date-only text
    // untouched.
    if (text.size() > 10 && text.at(10) == QLatin1Char(' '))
        text[10] = QLatin1Char('T');
    // Qt keeps milliseconds; longer fractions (the backend sends
    // microseconds) are cut to three digits first.
    static const QRegularExpression longFraction(QStringLiteral(R"((\.\d{3})\d+)"));
    // "10:00:00.123456Z" becomes "10:00:00.123Z". A fraction of three digits or fewer does not
    // match and is left as it is.
    text.replace(longFraction, QStringLiteral("\\1"));
    QDateTime parsed = QDateTime::fromString(text, Qt::ISODateWithMs);
    // A bare date such as "2024-01-15" fails the date-time parse and is read as the start of that
    // day in local time.
    if (!parsed.isValid() && text.size() == 10) {
        const QDate day = QDate::fromString(text, Qt::ISODate);
        if (day.isValid())
            parsed = day.startOfDay();
    }
    // A text with "Z" or an offset parses to a non-local spec and is converted to UTC, while a
    // text without a zone stays local.
    if (parsed.isValid() && parsed.timeSpec() != Qt::LocalTime)
        parsed = parsed.toUTC();
    return parsed;
}

} // namespace

// `what` names the model in the message, because there is no key to name.
const json &object(const json &value, const char *what)
{
    if (!value.is_object())
        throw JsonReadError(std::string(what) + ": expected a JSON object");
    return value;
}

// A key holding null counts as missing.
const json &required(const json &object, const char *key)
{
    const json *value = find(object, key);
    if (value == nullptr)
        fail(key, "a value");
    return *value;
}

QString requiredString(const json &o, const char *key) { return asString(required(o, key), key); }
qint64 requiredInt(const json &o, const char *key) { return asInt(required(o, key), key); }
// `what` stands in for the key in the error message.
qint64 integer(const json &value, const char *what) { return asInt(value, what); }
double requiredDouble(const json &o, const char *key) { return asDouble(required(o, key), key); }
bool requiredBool(const json &o, const char *key) { return asBool(required(o, key), key); }

QString requiredShownText(const json &o, const char *key, qsizetype limit)
{
    return asShownText(required(o, key), key, limit);
}

QString shownTextOf(const json &value, const char *what, qsizetype limit)
{
    return asShownText(value, what, limit);
}

std::optional<QString> optionalShownText(const json &o, const char *key, qsizetype limit)
{
    const json *value = find(o, key);
    // Absent or null gives nullopt through find(), while a present value of the wrong type still
    // throws.
    return value ? std::optional(asShownText(*value, key, limit)) : std::nullopt;
}

std::optional<QString> optionalString(const json &o, const char *key)
{
    const json *value = find(o, key);
    return value ? std::optional(asString(*value, key)) : std::nullopt;
}
std::optional<qint64> optionalInt(const json &o, const char *key)
{
    const json *value = find(o, key);
    return value ? std::optional(asInt(*value, key)) : std::nullopt;
}
std::optional<double> optionalDouble(const json &o, const char *key)
{
    const json *value = find(o, key);
    return value ? std::optional(asDouble(*value, key)) : std::nullopt;
}
std::optional<bool> optionalBool(const json &o, const char *key)
{
    const json *value = find(o, key);
    return value ? std::optional(asBool(*value, key)) : std::nullopt;
}

// Unlike find(), a null value is returned rather than nullptr, so a caller can tell null from
// absent; optionalList checks is_null() itself for this reason.
const json *anyValue(const json &o, const char *key)
{
    if (!o.is_object())
        throw JsonReadError(std::string("JSON key \"") + key + "\": not inside an object");
    const auto it = o.find(key);
    return it == o.end() ? nullptr : &*it;
}

const json *optionalObject(const json &o, const char *key)
{
    const json *value = find(o, key);
    if (value != nullptr && !value->is_object())
        fail(key, "an object");
    return value;
}

QDateTime dateTime(const json &value, const char *key)
{
    // Reading through asString first makes a non-text fail as "a text" before any date check.
    const QDateTime parsed = parseIsoDateTime(asString(value, key));
    if (!parsed.isValid())
        fail(key, "an ISO 8601 date-time");
    return parsed;
}

QDateTime requiredDateTime(const json &o, const char *key) { return dateTime(required(o, key), key); }

std::optional<QDateTime> optionalDateTime(const json &o, const char *key)
{
    const json *value = find(o, key);
    return value ? std::optional(dateTime(*value, key)) : std::nullopt;
}

std::optional<OrderedMap> optionalOrderedMap(const json &o, const char *key)
{
    const json *value = optionalObject(o, key);
    if (value == nullptr)
        return std::nullopt;
    OrderedMap map;
    map.reserve(static_cast<qsizetype>(value->size()));
    // ordered_json keeps insertion order, so items() yields the keys in the order the document
    // gave them, and each value is copied into the map.
    for (const auto &[name, entry] : value->items())
        map.append({QString::fromStdString(name), entry});
    return map;
}

} // namespace jsonread

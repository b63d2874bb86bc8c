#include "core/models/json_read.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace jsonread {

namespace {

[[noreturn]] void fail(const char *key, const char *expected)
{
    throw JsonReadError(std::string("JSON key \"") + key + "\": expected " + expected);
}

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

qint64 asInt(const json &value, const char *key)
{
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
    return value.get<double>();
}

bool asBool(const json &value, const char *key)
{
    if (!value.is_boolean())
        fail(key, "a truth value");
    return value.get<bool>();
}

} // namespace

const json &object(const json &value, const char *what)
{
    if (!value.is_object())
        throw JsonReadError(std::string(what) + ": expected a JSON object");
    return value;
}

const json &required(const json &object, const char *key)
{
    const json *value = find(object, key);
    if (value == nullptr)
        fail(key, "a value");
    return *value;
}

QString requiredString(const json &o, const char *key) { return asString(required(o, key), key); }
qint64 requiredInt(const json &o, const char *key) { return asInt(required(o, key), key); }
double requiredDouble(const json &o, const char *key) { return asDouble(required(o, key), key); }
bool requiredBool(const json &o, const char *key) { return asBool(required(o, key), key); }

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

} // namespace jsonread

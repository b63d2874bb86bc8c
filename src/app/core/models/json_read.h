#pragma once

#include <optional>
#include <stdexcept>

#include <QString>

#include <nlohmann/json.hpp>

// Strict readers for the models' fromJson: a required key must be there
// with the right type, else JsonReadError names the key (never its value).
class JsonReadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace jsonread {

using json = nlohmann::ordered_json;

const json &object(const json &value, const char *what);
const json &required(const json &object, const char *key);

QString requiredString(const json &object, const char *key);
qint64 requiredInt(const json &object, const char *key);  // numbers are truncated
double requiredDouble(const json &object, const char *key);
bool requiredBool(const json &object, const char *key);

// Absent or null gives nothing; any other wrong type fails.
std::optional<QString> optionalString(const json &object, const char *key);
std::optional<qint64> optionalInt(const json &object, const char *key);
std::optional<double> optionalDouble(const json &object, const char *key);
std::optional<bool> optionalBool(const json &object, const char *key);

} // namespace jsonread

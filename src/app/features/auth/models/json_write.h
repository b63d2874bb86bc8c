#pragma once

#include <optional>

#include <QString>
#include <nlohmann/json.hpp>

// The writers of the account records put absent values as null.
namespace auth_json {

using Json = nlohmann::ordered_json;

inline Json text(const QString &value) { return value.toStdString(); }
inline Json textOrNull(const std::optional<QString> &value) { return value ? text(*value) : Json(nullptr); }
template <class T>
Json valueOrNull(const std::optional<T> &value) {
    return value ? Json(*value) : Json(nullptr);
}

} // namespace auth_json

#pragma once

#include <optional>

#include <QString>
#include <nlohmann/json.hpp>

// JSON writing helpers of the models: absent values are written as null.
namespace jsonwrite {

using Json = nlohmann::ordered_json;

inline Json text(const QString &value) { return value.toStdString(); }
inline Json textOrNull(const std::optional<QString> &value) { return value ? text(*value) : Json(nullptr); }
template <class T>
Json valueOrNull(const std::optional<T> &value) {
    return value ? Json(*value) : Json(nullptr);
}

} // namespace jsonwrite

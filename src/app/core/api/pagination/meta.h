#pragma once

#include <optional>

#include <QtGlobal>

#include <nlohmann/json.hpp>

// The counters of one page of a paged answer.
struct Meta {
    qint64 currentPage = 1;
    std::optional<qint64> from;
    qint64 lastPage = 0;
    qint64 perPage = 0;
    std::optional<qint64> to;
    qint64 total = 0;

    // Numbers are truncated; a missing required key throws JsonReadError.
    static Meta fromJson(const nlohmann::ordered_json &json);

    // What a page without "meta" gets: it counts as the last page.
    static const Meta &fallback();

    bool operator==(const Meta &) const = default;
};

#pragma once

#include <memory>

#include <QString>

#include <nlohmann/json.hpp>

#include "features/courses/models/course.h"

// The answer of a favourite toggle: the course as the server has it now.
struct ToggleFavoriteResponse {
    std::shared_ptr<const Course> data;

    static ToggleFavoriteResponse fromJson(const nlohmann::ordered_json &json);
};

// The answer of a lecture-completion toggle. Without equality, passed as
// std::shared_ptr<const ToggleLectureCompletionResponse>.
struct ToggleLectureCompletionResponse {
    QString message;

    static std::shared_ptr<const ToggleLectureCompletionResponse> fromJson(const nlohmann::ordered_json &json);
};

struct WatchTimeData {
    qint64 totalWatchedSeconds = 0;  // the server's running total for the course

    static WatchTimeData fromJson(const nlohmann::ordered_json &json);
};

// The answer of a watch-time report.
struct WatchTimeResponse {
    QString message;
    WatchTimeData data;

    static WatchTimeResponse fromJson(const nlohmann::ordered_json &json);
};

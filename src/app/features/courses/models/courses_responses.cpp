/*
 * Reads the server's answers to favourite toggles, lecture-completion toggles and watch-time
 * reports from JSON; each answer object has its own reader, and the watch-time answer hands its
 * "data" to WatchTimeData.
 */
#include "features/courses/models/courses_responses.h"

#include "core/models/json_read.h"

ToggleFavoriteResponse ToggleFavoriteResponse::fromJson(const nlohmann::ordered_json &json)
{
    const auto &o = jsonread::object(json, "favourite answer");
    // Read but not kept; the course itself comes from "data".
    jsonread::requiredBool(o, "success");
    return {Course::fromJson(jsonread::required(o, "data"))};
}

std::shared_ptr<const ToggleLectureCompletionResponse>
ToggleLectureCompletionResponse::fromJson(const nlohmann::ordered_json &json)
{
    const auto &o = jsonread::object(json, "completion answer");
    auto response = std::make_shared<ToggleLectureCompletionResponse>();
    // The message is read with the paragraph length limit.
    response->message = jsonread::requiredShownText(o, "message", jsonread::kParagraphLimit);
    return response;
}

WatchTimeData WatchTimeData::fromJson(const nlohmann::ordered_json &json)
{
    const auto &o = jsonread::object(json, "watch-time data");
    // The total is the only field kept from "data".
    return {jsonread::requiredInt(o, "total_watched_seconds")};
}

WatchTimeResponse WatchTimeResponse::fromJson(const nlohmann::ordered_json &json)
{
    const auto &o = jsonread::object(json, "watch-time answer");
    WatchTimeResponse response;
    response.message = jsonread::requiredShownText(o, "message", jsonread::kParagraphLimit);
    response.data = WatchTimeData::fromJson(jsonread::required(o, "data"));
    return response;
}

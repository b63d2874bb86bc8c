#pragma once

#include <optional>

#include "core/models/json_read.h"
#include "core/player/custom_video_controls.h"

// A record's quality map (label to address) as the player's qualities, each
// value as text, in received order; absent when the record has none.
std::optional<QualityList> qualityUrls(const std::optional<jsonread::OrderedMap> &qualities);

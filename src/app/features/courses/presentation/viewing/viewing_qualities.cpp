/*
 * Turns a received quality map into the player's label and address pairs, keeping the map's order.
 */
#include "features/courses/presentation/viewing/viewing_qualities.h"

std::optional<QualityList> qualityUrls(const std::optional<jsonread::OrderedMap> &qualities) {
    if (!qualities) return std::nullopt;
    QualityList list;
    // A string value is used as its text. Any other JSON value is kept serialized: the number 720
    // becomes "720".
    for (const auto &[label, value] : *qualities)
        list.append({label, value.is_string() ? QString::fromStdString(value.get<std::string>())
                                              : QString::fromStdString(value.dump())});
    return list;
}

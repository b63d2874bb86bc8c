/*
 * Picks libmpv's hwdec value by looking for a renderD entry in the dri subfolder or an nvidia
 * entry in the folder itself.
 */
#include "modules/media/hardware_decoding.h"

#include <string>
#include <system_error>

namespace {

bool hasEntryStartingWith(const std::filesystem::path &folder, const std::string &prefix) {
    // A missing or unreadable folder sets the error and counts as no entry, without throwing.
    std::error_code error;
    for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error))
        if (entry->path().filename().string().rfind(prefix, 0) == 0) return true;
    return false;
}

} // namespace

const char *hardwareDecodingOption(const std::filesystem::path &devices) {
    const bool device = hasEntryStartingWith(devices / "dri", "renderD") || hasEntryStartingWith(devices, "nvidia");
    return device ? "auto-copy" : "no";
}

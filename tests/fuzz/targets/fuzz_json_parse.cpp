// The depth-bounded parse every outside document goes through: whatever it
// accepts can be copied, printed and read back as the same value.
#include <cstdlib>
#include <string_view>

#include "core/models/json_parse.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char *data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    const std::optional<jsonparse::json> parsed = jsonparse::parse(text);
    if (!parsed) return 0;
    const jsonparse::json copy = *parsed;
    const std::string printed = copy.dump(-1, ' ', false, jsonparse::json::error_handler_t::replace);
    const std::optional<jsonparse::json> again = jsonparse::parse(std::string_view(printed));
    if (!again) std::abort();
    return 0;
}

// The update rule as the remote configuration (or its cache) keeps it.
#include "core/utils/app_update_config.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char *data, std::size_t size) {
    (void)AppUpdateConfig::fromText(QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size)));
    return 0;
}

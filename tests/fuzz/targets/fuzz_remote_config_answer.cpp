// The body of a remote-config fetch answer, and the update rule it may bring.
#include "core/services/remote_config_answer.h"
#include "core/utils/app_update_config.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char *data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    try {
        const RemoteConfigAnswer answer = RemoteConfigAnswer::read(bytes);
        if (const auto rule = answer.entries.find(QStringLiteral("app_update")); rule != answer.entries.end())
            (void)AppUpdateConfig::fromText(rule->second);
    } catch (const RemoteConfigError &) {
    }
    return 0;
}

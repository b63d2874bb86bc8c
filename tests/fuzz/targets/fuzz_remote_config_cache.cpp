// The remote configuration's cache file as a start reads it.
#include <QFile>
#include <QTemporaryDir>

#include "core/services/remote_config_cache.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char *data, std::size_t size) {
    // Static so every run writes the same path in one folder; Truncate keeps no bytes of a longer
    // earlier input, and a file that cannot be opened skips the input.
    static QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("remote_config.json"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
        file.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    (void)RemoteConfigCache::load(path);
    return 0;
}

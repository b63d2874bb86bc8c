/*
 * Reports free bytes for a folder through QStorageInfo. It gives nothing when the volume is
 * invalid, not ready, or reports a negative count.
 */
#include "core/services/free_space.h"

#include <QStorageInfo>

std::optional<qint64> FreeSpaceReader::bytesFree(const QString &folder) const {
    const QStorageInfo storage(folder);
    if (!storage.isValid() || !storage.isReady()) return std::nullopt;
    const qint64 available = storage.bytesAvailable();
    return available >= 0 ? std::optional<qint64>(available) : std::nullopt;
}

const state::Provider<std::shared_ptr<const FreeSpaceReader>> freeSpaceReaderProvider(
    [](state::Ref) { return std::make_shared<const FreeSpaceReader>(); }, state::Disposal::KeepAlive);

#pragma once

#include <QString>

#include <memory>
#include <optional>

#include "state/providers.h"

// How many bytes a new file may still take on the file system that holds a
// folder. Tests override it to play a full disk.
class FreeSpaceReader {
public:
    virtual ~FreeSpaceReader() = default;
    // Nothing when the folder's file system cannot be asked.
    virtual std::optional<qint64> bytesFree(const QString &folder) const;
};

extern const state::Provider<std::shared_ptr<const FreeSpaceReader>> freeSpaceReaderProvider;

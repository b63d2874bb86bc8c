#pragma once

#include <memory>

#include "state/providers.h"

// Puts what was written to an open file on the disk (fsync), before the file
// is renamed to its final name: after a power cut the name then holds the
// whole file or the one it replaced, never a short one. Tests override it to
// see when files are synced and to play a failing disk.
class DiskSync {
public:
    virtual ~DiskSync() = default;
    // 0, else the errno of the failure.
    virtual int sync(int descriptor) const;

    // The one that syncs for real.
    static const DiskSync &system();
};

extern const state::Provider<std::shared_ptr<const DiskSync>> diskSyncProvider;

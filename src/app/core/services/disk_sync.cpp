#include "core/services/disk_sync.h"

#include <QtGlobal>

#include <cerrno>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

int DiskSync::sync(int descriptor) const {
#ifdef Q_OS_UNIX
    while (::fsync(descriptor) != 0) {
        if (errno != EINTR) return errno;
    }
#else
    (void)descriptor;
#endif
    return 0;
}

const DiskSync &DiskSync::system() {
    // Never destroyed: a writer's thread may still be saving while the
    // process's statics go at exit.
    static const DiskSync *const real = new DiskSync;
    return *real;
}

const state::Provider<std::shared_ptr<const DiskSync>> diskSyncProvider(
    [](state::Ref) { return std::make_shared<const DiskSync>(); }, state::Disposal::KeepAlive);

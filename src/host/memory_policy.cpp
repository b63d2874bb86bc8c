#include "host/memory_policy.h"

// Any C library header first: it is what says whether this is glibc.
#include <cstdlib>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace host {

void setMemoryPolicy() {
#ifdef __GLIBC__
    // The main thread's arena and one for all the others.
    constexpr int kArenas = 2;
    constexpr int kMappedFrom = 256 * 1024;
    mallopt(M_ARENA_MAX, kArenas);
    mallopt(M_MMAP_THRESHOLD, kMappedFrom);
#endif
}

} // namespace host

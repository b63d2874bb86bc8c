#include "host/allocator_arenas.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace host {

void shareAllocatorArenas() {
#ifdef __GLIBC__
    // The main thread's arena and one for all the others.
    constexpr int kArenas = 2;
    mallopt(M_ARENA_MAX, kArenas);
#endif
}

} // namespace host

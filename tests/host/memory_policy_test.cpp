#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "host/memory_policy.h"

namespace {

#ifdef __GLIBC__
void keep(void *pointer) {
    asm volatile("" : : "r"(pointer) : "memory");
}

// Under the host's policy a block as large as a video frame is its own
// mapping, given back to the system when freed, even after a larger block
// has come and gone (which raises glibc's own threshold past frames, so
// that they stay resident between smaller blocks once the player goes).
TEST(MemoryPolicyTest, FramesizedBlocksAreGivenBackWhenFreed) {
    host::setMemoryPolicy();
    void *larger = std::malloc(8 << 20);
    keep(larger);
    std::free(larger);
    for (const std::size_t bytes : {std::size_t(2) << 20, std::size_t(300) << 10}) {
        const std::size_t before = mallinfo2().hblkhd;
        void *frame = std::malloc(bytes);
        keep(frame);
        const std::size_t held = mallinfo2().hblkhd;
        std::free(frame);
        EXPECT_GE(held - before, bytes) << bytes;
        EXPECT_EQ(mallinfo2().hblkhd, before) << bytes;
    }
}
#endif

} // namespace

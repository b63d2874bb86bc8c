#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <utility>
#include <vector>

#include "core/utils/release_freed_memory.h"

namespace {

long residentKb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * 4;
}

// Pages freed between blocks still in use, which the allocator keeps on its
// own, go back to the system.
TEST(ReleaseFreedMemoryTest, FreedPagesBetweenBlocksInUseGoBack) {
#ifndef __GLIBC__
    GTEST_SKIP() << "the pages are kept by the GNU C library's allocator";
#endif
    constexpr std::size_t kBlock = 64 * 1024;
    constexpr int kBlocks = 1024;
    std::vector<void *> blocks;
    for (int i = 0; i < kBlocks; ++i) {
        void *block = std::malloc(kBlock);
        ASSERT_NE(block, nullptr);
        std::memset(block, 1, kBlock);
        blocks.push_back(block);
    }
    // One in sixteen stays, the last among them: no free top to trim.
    for (int i = 0; i < kBlocks; ++i)
        if (i % 16 != 15) std::free(std::exchange(blocks[std::size_t(i)], nullptr));
    const long before = residentKb();
    releaseFreedMemory();
    const long after = residentKb();
    for (void *block : blocks) std::free(block);
    // 60 MB were freed.
    EXPECT_GT(before - after, 32 * 1024) << before << " kB before, " << after << " kB after";
}

} // namespace

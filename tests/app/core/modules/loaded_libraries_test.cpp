#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include "core/modules/loaded_libraries.h"

namespace {

bool endsWith(const std::string &text, const std::string &end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

std::string fileNameOf(const std::string &path) {
    return path.substr(path.rfind('/') + 1);
}

// The resident kilobytes of this process's mappings of the file of that name.
long residentKbOf(const std::string &fileName) {
    std::ifstream smaps("/proc/self/smaps");
    std::string line;
    bool ofTheFile = false;
    long kb = 0;
    while (std::getline(smaps, line)) {
        if (line.empty()) continue;
        // A mapping's first line starts with its address; its fields' lines
        // with a capitalised name.
        if ((line[0] >= '0' && line[0] <= '9') || (line[0] >= 'a' && line[0] <= 'f'))
            ofTheFile = endsWith(line, "/" + fileName);
        else if (ofTheFile && line.rfind("Rss:", 0) == 0)
            kb += std::stol(line.substr(4));
    }
    return kb;
}

std::string thisProgramsFileName() {
    char path[4096] = {};
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    return length > 0 ? fileNameOf(std::string(path, std::size_t(length))) : std::string();
}

// A library that stays mapped after its dlclose gives its touched pages
// back, and nothing loaded before the snapshot is touched.
TEST(LoadedLibrariesTest, ALibraryThatStaysAfterItsUnloadingGivesItsPagesBack) {
    const std::string library = STAY_LOADED_LIBRARY;
    const std::string libraryFile = fileNameOf(library);
    // Pages the linker wrote and nobody flushed yet may be kept by reclaim.
    const int file = open(library.c_str(), O_RDONLY);
    ASSERT_GE(file, 0);
    ASSERT_EQ(fsync(file), 0);
    close(file);

    const LoadedLibraries before = LoadedLibraries::now();
    ASSERT_FALSE(before.libraries().empty());
    void *handle = dlopen(library.c_str(), RTLD_NOW);
    ASSERT_NE(handle, nullptr) << dlerror();
    const auto count = reinterpret_cast<std::size_t (*)()>(dlsym(handle, "norvelanta_held_byte_count"));
    const auto touch = reinterpret_cast<unsigned (*)()>(dlsym(handle, "norvelanta_touch_held_bytes"));
    ASSERT_NE(count, nullptr);
    ASSERT_NE(touch, nullptr);
    const std::size_t held = count();
    EXPECT_NE(touch(), 0u);
    dlclose(handle);

    const long touchedKb = residentKbOf(libraryFile);
    ASSERT_GE(touchedKb, long(held / 1024)) << "the library's data is not resident after it was read";
    const std::string program = thisProgramsFileName();
    ASSERT_FALSE(program.empty());
    const long programKb = residentKbOf(program);
    ASSERT_GT(programKb, 0);

    const LoadedLibraries since = LoadedLibraries::now().besides(before);
    ASSERT_EQ(since.libraries().size(), 1u);
    EXPECT_TRUE(endsWith(since.libraries().front().name, "/" + libraryFile)) << since.libraries().front().name;
    const std::size_t advised = since.pageOut();
    EXPECT_GE(advised, held);

    const long afterKb = residentKbOf(libraryFile);
    EXPECT_LT(afterKb * 4, touchedKb) << touchedKb << " kB resident before, " << afterKb << " kB after";
    // Had the program's own pages been advised too, most would be gone.
    EXPECT_GT(residentKbOf(program) * 2, programKb);
}

} // namespace

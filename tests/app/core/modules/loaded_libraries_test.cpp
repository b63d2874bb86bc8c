#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>

#include <dlfcn.h>
#include <sys/mman.h>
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

// A library that stays mapped after its dlclose gives its code and
// read-only data back; what it wrote stays, what it reads comes back as it
// was, and nothing loaded before the snapshot is touched.
TEST(LoadedLibrariesTest, ALibraryThatStaysAfterItsUnloadingGivesItsReadOnlyPagesBack) {
    const std::string library = STAY_LOADED_LIBRARY;
    const std::string libraryFile = fileNameOf(library);

    const LoadedLibraries before = LoadedLibraries::now();
    ASSERT_FALSE(before.libraries().empty());
    void *handle = dlopen(library.c_str(), RTLD_NOW);
    ASSERT_NE(handle, nullptr) << dlerror();
    const auto count = reinterpret_cast<std::size_t (*)()>(dlsym(handle, "norvelanta_held_byte_count"));
    const auto touch = reinterpret_cast<unsigned (*)()>(dlsym(handle, "norvelanta_touch_held_bytes"));
    const auto remember = reinterpret_cast<void (*)(unsigned)>(dlsym(handle, "norvelanta_remember"));
    const auto remembered = reinterpret_cast<unsigned (*)()>(dlsym(handle, "norvelanta_remembered"));
    ASSERT_NE(count, nullptr);
    ASSERT_NE(touch, nullptr);
    ASSERT_NE(remember, nullptr);
    ASSERT_NE(remembered, nullptr);
    const std::size_t held = count();
    const unsigned sum = touch();
    EXPECT_NE(sum, 0u);
    remember(4242);
    // It is linked never to be unloaded: its code stays where it is.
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
    const std::size_t dropped = since.dropReadOnlyPages();
    EXPECT_GE(dropped, held);

    const long afterKb = residentKbOf(libraryFile);
    EXPECT_LT(afterKb * 4, touchedKb) << touchedKb << " kB resident before, " << afterKb << " kB after";
    // Had the program's own pages been dropped too, most would be gone.
    EXPECT_GT(residentKbOf(program) * 2, programKb);
    // Read again from the file, and its written page kept.
    EXPECT_EQ(touch(), sum);
    EXPECT_EQ(remembered(), 4242u);
}

// A library gone since the snapshot is not touched: its place may hold
// something else by then, whose pages have no other copy.
TEST(LoadedLibrariesTest, WhatIsNoLongerLoadedIsLeftAlone) {
    const LoadedLibraries before = LoadedLibraries::now();
    // A module the loader refuses: nothing else holds it.
    void *handle = dlopen(STAND_IN_OTHER_VERSION_MODULE, RTLD_NOW);
    ASSERT_NE(handle, nullptr) << dlerror();
    const LoadedLibraries since = LoadedLibraries::now().besides(before);
    ASSERT_EQ(since.libraries().size(), 1u);
    const auto &segments = since.libraries().front().segments;
    const auto readOnly =
        std::find_if(segments.begin(), segments.end(), [](const auto &segment) { return !segment.writable; });
    ASSERT_NE(readOnly, segments.end());
    ASSERT_EQ(dlclose(handle), 0);

    // Memory of the program's own where the library's code was.
    const auto page = std::size_t(sysconf(_SC_PAGESIZE));
    void *place = reinterpret_cast<void *>(readOnly->start);
    void *mine = mmap(place, page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED_NOREPLACE, -1, 0);
    ASSERT_EQ(mine, place) << "the library's place is taken";
    static_cast<unsigned char *>(mine)[0] = 0x5a;
    EXPECT_EQ(since.dropReadOnlyPages(), 0u);
    EXPECT_EQ(static_cast<unsigned char *>(mine)[0], 0x5a);
    munmap(mine, page);
}

} // namespace

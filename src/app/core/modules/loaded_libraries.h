#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The shared objects this process has loaded, as the dynamic loader lists
// them, each known by its name and load address. Some outlive the library
// that brought them in: those linked never to be unloaded, those holding C++
// unique symbols, and what they need. Unused, their code and read-only data
// would stay resident until the system runs short. A snapshot taken before a
// load tells them apart once it is undone, and dropReadOnlyPages() takes
// their code and read-only data out of this process at once: those pages are
// the file's as it is on disk, read again from the page cache or the file
// when touched. Pages written since loading (relocated data, variables) stay
// as they are. Elsewhere than on Linux a snapshot is empty.
class LoadedLibraries {
public:
    // Page-aligned; `writable` as loaded, before the loader made any part
    // of it read-only again.
    struct Segment {
        std::uintptr_t start = 0;
        std::size_t length = 0;
        bool writable = true;
    };
    struct Library {
        std::string name;
        std::uintptr_t address = 0;
        std::vector<Segment> segments;
    };

    static LoadedLibraries now();

    // Those of this snapshot that `earlier` does not hold.
    LoadedLibraries besides(const LoadedLibraries &earlier) const;
    // Those of either.
    LoadedLibraries with(const LoadedLibraries &other) const;

    // Drops this process's pages of the read-only segments of those of these
    // libraries still loaded (a library with text relocations keeps its
    // own); returns the bytes dropped. Costs a few milliseconds: call it off
    // the UI thread.
    std::size_t dropReadOnlyPages() const;

    const std::vector<Library> &libraries() const { return m_libraries; }

private:
    // In the order of their addresses.
    std::vector<Library> m_libraries;
};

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
// load tells them apart once it is undone, and pageOut() hands their pages
// back at once: clean file pages go (read again from the file when touched),
// while pages written since loading, and pages other processes map too, stay.
// Elsewhere than on Linux a snapshot is empty.
class LoadedLibraries {
public:
    // Page-aligned.
    struct Segment {
        std::uintptr_t start = 0;
        std::size_t length = 0;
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

    // Advises the kernel to reclaim the pages of every loaded segment of
    // these libraries; returns the bytes it took the advice for. Does nothing
    // where the kernel knows no such advice. The kernel reclaims file pages
    // only of files this process owns or may write, unless it may act for
    // any file's owner. Costs a few milliseconds: call it off the UI thread.
    std::size_t pageOut() const;

    const std::vector<Library> &libraries() const { return m_libraries; }

private:
    // In the order of their addresses.
    std::vector<Library> m_libraries;
};

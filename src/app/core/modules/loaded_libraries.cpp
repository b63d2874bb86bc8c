#include "core/modules/loaded_libraries.h"

#include <algorithm>
#include <iterator>
#include <tuple>
#include <utility>

#ifdef __linux__
#include <cerrno>
#include <link.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

#include "core/utils/logger.h"

namespace {

bool librariesInOrder(const LoadedLibraries::Library &a, const LoadedLibraries::Library &b) {
    return std::tie(a.address, a.name) < std::tie(b.address, b.name);
}

#ifdef __linux__

// Kernels before 5.4 know no such advice; older headers no such name.
#ifndef MADV_PAGEOUT
#define MADV_PAGEOUT 21
#endif

int noteLoadedLibrary(dl_phdr_info *info, std::size_t, void *data) {
    auto &libraries = *static_cast<std::vector<LoadedLibraries::Library> *>(data);
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    LoadedLibraries::Library library;
    library.name = info->dlpi_name != nullptr ? info->dlpi_name : "";
    library.address = info->dlpi_addr;
    for (ElfW(Half) i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr) &header = info->dlpi_phdr[i];
        if (header.p_type != PT_LOAD || header.p_memsz == 0) continue;
        const std::uintptr_t first = info->dlpi_addr + header.p_vaddr;
        const std::uintptr_t start = first & ~(page - 1);
        const std::uintptr_t end = (first + header.p_memsz + page - 1) & ~(page - 1);
        library.segments.push_back({start, std::size_t(end - start)});
    }
    libraries.push_back(std::move(library));
    return 0;
}

#endif

} // namespace

LoadedLibraries LoadedLibraries::now() {
    LoadedLibraries snapshot;
#ifdef __linux__
    // The loader's list is locked meanwhile: only noted here, advised later.
    dl_iterate_phdr(noteLoadedLibrary, &snapshot.m_libraries);
    std::sort(snapshot.m_libraries.begin(), snapshot.m_libraries.end(), librariesInOrder);
#endif
    return snapshot;
}

LoadedLibraries LoadedLibraries::besides(const LoadedLibraries &earlier) const {
    LoadedLibraries rest;
    for (const Library &library : m_libraries)
        if (!std::binary_search(earlier.m_libraries.begin(), earlier.m_libraries.end(), library, librariesInOrder))
            rest.m_libraries.push_back(library);
    return rest;
}

LoadedLibraries LoadedLibraries::with(const LoadedLibraries &other) const {
    LoadedLibraries both;
    std::set_union(m_libraries.begin(), m_libraries.end(), other.m_libraries.begin(), other.m_libraries.end(),
                   std::back_inserter(both.m_libraries), librariesInOrder);
    return both;
}

std::size_t LoadedLibraries::pageOut() const {
    std::size_t advised = 0;
#ifdef __linux__
    for (const Library &library : m_libraries) {
        for (const Segment &segment : library.segments) {
            // Reclaim, not discard: what was relocated or written stays, so
            // writable segments are as safe to advise as code. A segment
            // gone meanwhile refuses it; the rest still take it.
            if (madvise(reinterpret_cast<void *>(segment.start), segment.length, MADV_PAGEOUT) == 0) {
                advised += segment.length;
            } else if (errno == EINVAL) {
                Logger::i(QStringLiteral("this kernel cannot be advised to page out"));
                return advised;
            }
        }
    }
#endif
    return advised;
}

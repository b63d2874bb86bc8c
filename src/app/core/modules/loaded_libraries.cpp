/*
 * Snapshots the loaded shared objects with dl_iterate_phdr, recording each one's name, load
 * address and page-rounded PT_LOAD segments. Entries are sorted by address and then name, so
 * besides() can binary-search another snapshot and with() can merge two. dropReadOnlyPages() walks
 * the loader's live list again and, for each object still loaded that a snapshot entry matches by
 * address and name, asks the kernel to drop its non-writable segments. Off Linux, snapshots are
 * empty and nothing is dropped.
 */
#include "core/modules/loaded_libraries.h"

#include <algorithm>
#include <iterator>
#include <tuple>
#include <utility>

#ifdef __linux__
#include <link.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace {

// Segments are left out, so entries with the same address and name compare equal; now(), besides()
// and with() all rely on this one order.
bool librariesInOrder(const LoadedLibraries::Library &a, const LoadedLibraries::Library &b) {
    return std::tie(a.address, a.name) < std::tie(b.address, b.name);
}

#ifdef __linux__

int noteLoadedLibrary(dl_phdr_info *info, std::size_t, void *data) {
    auto &libraries = *static_cast<std::vector<LoadedLibraries::Library> *>(data);
    // The masks below round with the page size, which works because page sizes are powers of two.
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    LoadedLibraries::Library library;
    // A null name is stored as "", so later matching can compare strings.
    library.name = info->dlpi_name != nullptr ? info->dlpi_name : "";
    library.address = info->dlpi_addr;
    for (ElfW(Half) i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr) &header = info->dlpi_phdr[i];
        if (header.p_type != PT_LOAD || header.p_memsz == 0) continue;
        // With a 4096-byte page, load address 0x7f0000000000, p_vaddr 0x1234 and memsz 0x100:
        // first is 0x7f0000001234, start is 0x7f0000001000, end is 0x7f0000002000, and the length
        // is one page.
        const std::uintptr_t first = info->dlpi_addr + header.p_vaddr;
        const std::uintptr_t start = first & ~(page - 1);
        const std::uintptr_t end = (first + header.p_memsz + page - 1) & ~(page - 1);
        library.segments.push_back({start, std::size_t(end - start), (header.p_flags & PF_W) != 0});
    }
    libraries.push_back(std::move(library));
    // Returning 0 keeps dl_iterate_phdr going over every object.
    return 0;
}

// Whether the loader writes into the object's code to relocate it: then
// its read-only segments hold written pages.
bool hasTextRelocations(const dl_phdr_info *info) {
    for (ElfW(Half) i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr) &header = info->dlpi_phdr[i];
        if (header.p_type != PT_DYNAMIC) continue;
        // The dynamic section lies at the load address plus p_vaddr and is scanned up to DT_NULL;
        // either a DT_TEXTREL entry or the DF_TEXTREL flag counts.
        for (const auto *entry = reinterpret_cast<const ElfW(Dyn) *>(info->dlpi_addr + header.p_vaddr);
             entry->d_tag != DT_NULL; ++entry)
            if (entry->d_tag == DT_TEXTREL || (entry->d_tag == DT_FLAGS && (entry->d_un.d_val & DF_TEXTREL) != 0))
                return true;
    }
    return false;
}

// Carries the snapshot in and the byte count out through dl_iterate_phdr's void pointer.
struct Dropping {
    const std::vector<LoadedLibraries::Library> *libraries;
    std::size_t dropped = 0;
};

// Called with the loader's list locked: no library is unloaded, and nothing
// else mapped where it was, while its pages are dropped.
int dropIfListed(dl_phdr_info *info, std::size_t, void *data) {
    auto &dropping = *static_cast<Dropping *>(data);
    const auto listed = std::find_if(dropping.libraries->begin(), dropping.libraries->end(), [&](const auto &library) {
        return library.address == info->dlpi_addr && library.name == (info->dlpi_name != nullptr ? info->dlpi_name : "");
    });
    // A library that has since been unloaded is never visited, so its recorded ranges are never
    // touched.
    if (listed == dropping.libraries->end() || hasTextRelocations(info)) return 0;
    for (const LoadedLibraries::Segment &segment : listed->segments) {
        // A writable segment holds what was relocated or written: that has
        // no other copy.
        if (segment.writable) continue;
        // A segment's full length is counted when madvise succeeds, whether or not its pages were
        // resident; a failed call is not counted.
        if (madvise(reinterpret_cast<void *>(segment.start), segment.length, MADV_DONTNEED) == 0)
            dropping.dropped += segment.length;
    }
    return 0;
}

#endif

} // namespace

LoadedLibraries LoadedLibraries::now() {
    LoadedLibraries snapshot;
#ifdef __linux__
    // The loader's list is locked meanwhile: only noted here.
    dl_iterate_phdr(noteLoadedLibrary, &snapshot.m_libraries);
    // besides() and with() need sorted input for binary_search and set_union.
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
    // For entries equal under the order, set_union keeps the copy from this snapshot.
    std::set_union(m_libraries.begin(), m_libraries.end(), other.m_libraries.begin(), other.m_libraries.end(),
                   std::back_inserter(both.m_libraries), librariesInOrder);
    return both;
}

std::size_t LoadedLibraries::dropReadOnlyPages() const {
#ifdef __linux__
    Dropping dropping{&m_libraries};
    // This walks the live list, not m_libraries, so only libraries still loaded are reached.
    dl_iterate_phdr(dropIfListed, &dropping);
    return dropping.dropped;
#else
    return 0;
#endif
}

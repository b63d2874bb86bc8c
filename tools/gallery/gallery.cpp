#include "gallery.h"

#include <algorithm>

namespace gallery {

namespace {
// Filled by the pages' static registrars before main runs.
std::vector<Page> &registry() {
    static std::vector<Page> pages;
    return pages;
}
} // namespace

Registrar::Registrar(Page page) {
    registry().push_back(std::move(page));
}

std::vector<Page> pages() {
    std::vector<Page> sorted = registry();
    std::sort(sorted.begin(), sorted.end(), [](const Page &a, const Page &b) { return a.name < b.name; });
    return sorted;
}

} // namespace gallery

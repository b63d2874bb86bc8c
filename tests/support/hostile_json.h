#pragma once

// Documents that nest far deeper than any real one, as a hostile server or a
// damaged file would hold them.

#include <string>

namespace norvelanta::test {

// [[[…]]] nested `depth` levels.
inline std::string deepArray(int depth) {
    return std::string(std::size_t(depth), '[') + std::string(std::size_t(depth), ']');
}

// {"a":{"a":…{}…}} nested `depth` levels.
inline std::string deepObject(int depth) {
    std::string text;
    text.reserve(std::size_t(depth) * 6);
    for (int i = 1; i < depth; ++i)
        text += "{\"a\":";
    text += "{}";
    text += std::string(std::size_t(depth - 1), '}');
    return text;
}

} // namespace norvelanta::test

// A library that stays mapped once loaded, as it is linked never to be
// unloaded, holding a megabyte of read-only data: what the page-out test
// touches and then watches go.
#include <cstddef>

// 64 bytes, four to the power of seven times over: a megabyte.
#define NORVELANTA_HELD_64 "Bytes held read-only by a library that stays after its dlclose. "
#define NORVELANTA_HELD_4(s) s s s s
#define NORVELANTA_HELD_1M                                                                                             \
    NORVELANTA_HELD_4(NORVELANTA_HELD_4(NORVELANTA_HELD_4(                                                             \
        NORVELANTA_HELD_4(NORVELANTA_HELD_4(NORVELANTA_HELD_4(NORVELANTA_HELD_4(NORVELANTA_HELD_64)))))))

namespace {
const char kHeldBytes[] = NORVELANTA_HELD_1M;
// Written after loading: its page has no other copy.
unsigned g_remembered = 0;
}

extern "C" __attribute__((visibility("default"))) void norvelanta_remember(unsigned value) {
    g_remembered = value;
}

extern "C" __attribute__((visibility("default"))) unsigned norvelanta_remembered() {
    return g_remembered;
}

extern "C" __attribute__((visibility("default"))) std::size_t norvelanta_held_byte_count() {
    return sizeof kHeldBytes - 1;
}

// Reads a byte of every 256, which makes every page of the data resident.
extern "C" __attribute__((visibility("default"))) unsigned norvelanta_touch_held_bytes() {
    const volatile char *bytes = kHeldBytes;
    unsigned sum = 0;
    for (std::size_t i = 0; i < sizeof kHeldBytes; i += 256)
        sum += static_cast<unsigned char>(bytes[i]);
    return sum;
}

// Preloaded into a process: at the first thread it starts, writes the value
// of each variable named in FIRST_THREAD_PROBE_NAMES (separated by commas)
// as "name=value" lines, or "name unset", to the file FIRST_THREAD_PROBE_OUT.
// Only plain system calls here: no allocation, no thread of its own.
//
// With MEMORY_PROBE_OUT set, at the process's end it writes whether a block
// as large as a video frame, made after a larger one came and went, is
// given back to the system when freed ("given back") or stays ("kept").

#include <atomic>
#include <cstdlib>
#include <cstring>

#include <cstdio>

#include <dlfcn.h>
#include <fcntl.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <pthread.h>
#include <unistd.h>

namespace {

void put(int fd, const char *text, std::size_t length) {
    while (length > 0) {
        const ssize_t written = ::write(fd, text, length);
        if (written <= 0) return;
        text += written;
        length -= std::size_t(written);
    }
}

void put(int fd, const char *text) {
    put(fd, text, std::strlen(text));
}

void recordEnvironment() {
    const char *out = std::getenv("FIRST_THREAD_PROBE_OUT");
    const char *names = std::getenv("FIRST_THREAD_PROBE_NAMES");
    if (out == nullptr || names == nullptr) return;
    const int fd = ::open(out, O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0) return;
    char name[256];
    for (const char *from = names; *from != '\0';) {
        const char *comma = std::strchr(from, ',');
        const std::size_t length = comma != nullptr ? std::size_t(comma - from) : std::strlen(from);
        if (length > 0 && length < sizeof name) {
            std::memcpy(name, from, length);
            name[length] = '\0';
            const char *value = std::getenv(name);
            put(fd, name);
            if (value != nullptr) {
                put(fd, "=");
                put(fd, value);
            } else {
                put(fd, " unset");
            }
            put(fd, "\n");
        }
        from += length + (comma != nullptr ? 1 : 0);
        if (comma == nullptr) break;
    }
    ::close(fd);
}

#ifdef __GLIBC__
// Kept where the compiler cannot see through, so the blocks are made.
void *volatile block;

__attribute__((destructor)) void recordMemoryPolicy() {
    const char *out = std::getenv("MEMORY_PROBE_OUT");
    if (out == nullptr) return;
    block = std::malloc(8 << 20);
    std::free(block);
    const std::size_t before = mallinfo2().hblkhd;
    block = std::malloc(2 << 20);
    const bool mapped = mallinfo2().hblkhd >= before + (2 << 20);
    std::free(block);
    const bool givenBack = mapped && mallinfo2().hblkhd == before;
    if (FILE *file = std::fopen(out, "w")) {
        std::fputs(givenBack ? "given back\n" : "kept\n", file);
        std::fclose(file);
    }
}
#endif

} // namespace

extern "C" int pthread_create(pthread_t *thread, const pthread_attr_t *attributes, void *(*start)(void *),
                              void *argument) {
    using Create = int (*)(pthread_t *, const pthread_attr_t *, void *(*)(void *), void *);
    static const auto real = reinterpret_cast<Create>(::dlsym(RTLD_NEXT, "pthread_create"));
    static std::atomic<bool> first{true};
    if (first.exchange(false)) recordEnvironment();
    return real(thread, attributes, start, argument);
}

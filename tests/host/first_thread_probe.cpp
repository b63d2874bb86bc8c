// Preloaded into a process: at the first thread it starts, writes the value
// of each variable named in FIRST_THREAD_PROBE_NAMES (separated by commas)
// as "name=value" lines, or "name unset", to the file FIRST_THREAD_PROBE_OUT.
// Only plain system calls here: no allocation, no thread of its own.
//
// With ARENA_PROBE_OUT set, at the process's end it starts a few threads
// that allocate at once and writes how many allocator arenas there are then.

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
constexpr int kArenaThreads = 4;
pthread_barrier_t allocated;
// Kept where the compiler cannot see through, so the blocks are made.
void *volatile blocks[kArenaThreads];

void *allocateAndWait(void *slot) {
    const int index = *static_cast<int *>(slot);
    blocks[index] = std::malloc(64);
    pthread_barrier_wait(&allocated);
    pthread_barrier_wait(&allocated);
    std::free(blocks[index]);
    return nullptr;
}

// Counted from the allocator's own report: one "<heap nr=" per arena.
int arenas() {
    char *report = nullptr;
    std::size_t size = 0;
    FILE *stream = ::open_memstream(&report, &size);
    if (stream == nullptr) return -1;
    ::malloc_info(0, stream);
    std::fclose(stream);
    int count = 0;
    for (const char *at = report; (at = std::strstr(at, "<heap nr=")) != nullptr; ++at)
        ++count;
    std::free(report);
    return count;
}

__attribute__((destructor)) void recordArenas() {
    const char *out = std::getenv("ARENA_PROBE_OUT");
    if (out == nullptr) return;
    pthread_barrier_init(&allocated, nullptr, kArenaThreads + 1);
    pthread_t threads[kArenaThreads];
    int slots[kArenaThreads];
    for (int i = 0; i < kArenaThreads; ++i) {
        slots[i] = i;
        pthread_create(&threads[i], nullptr, &allocateAndWait, &slots[i]);
    }
    pthread_barrier_wait(&allocated);
    const int count = arenas();
    pthread_barrier_wait(&allocated);
    for (pthread_t thread : threads)
        pthread_join(thread, nullptr);
    if (FILE *file = std::fopen(out, "w")) {
        std::fprintf(file, "%d\n", count);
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

// Preloaded into a process: at the first thread it starts, writes the value
// of each variable named in FIRST_THREAD_PROBE_NAMES (separated by commas)
// as "name=value" lines, or "name unset", to the file FIRST_THREAD_PROBE_OUT.
// Only plain system calls here: no allocation, no thread of its own.

#include <atomic>
#include <cstdlib>
#include <cstring>

#include <dlfcn.h>
#include <fcntl.h>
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

} // namespace

extern "C" int pthread_create(pthread_t *thread, const pthread_attr_t *attributes, void *(*start)(void *),
                              void *argument) {
    using Create = int (*)(pthread_t *, const pthread_attr_t *, void *(*)(void *), void *);
    static const auto real = reinterpret_cast<Create>(::dlsym(RTLD_NEXT, "pthread_create"));
    static std::atomic<bool> first{true};
    if (first.exchange(false)) recordEnvironment();
    return real(thread, attributes, start, argument);
}

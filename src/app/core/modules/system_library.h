#pragma once

#include <memory>

#include <QString>

class QLibrary;

// A library of the system that the app opens on its first call into it
// instead of linking it, so that starting the app maps none of it:
// libcrypto, and libmicrohttpd with GnuTLS and the libraries under that,
// cost a start more than the rest of the application image. A function is
// looked up by its name with the type its own header declares, so a changed
// signature still fails the build. Once open, the library stays so for the
// run.
class SystemLibrary {
public:
    // `fileName` as the dynamic loader knows the library (its soname).
    explicit SystemLibrary(QString fileName);
    ~SystemLibrary();
    SystemLibrary(const SystemLibrary &) = delete;
    SystemLibrary &operator=(const SystemLibrary &) = delete;

    // Opens the library if it is not open yet. Throws std::runtime_error
    // naming the library, or the function, that cannot be found.
    template <typename Function> Function *function(const char *name) {
        return reinterpret_cast<Function *>(address(name));
    }

private:
    void (*address(const char *name))();

    std::unique_ptr<QLibrary> m_library;
};

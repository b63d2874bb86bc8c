#pragma once

#include <atomic>
#include <memory>
#include <stdexcept>

#include <QString>

class QLibrary;

// A library of the system cannot be opened, or lacks a function the app
// takes from it. What needs the library tells the learner so.
class SystemLibraryError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A library of the system that the app opens on its first call into it
// instead of linking it, so that starting the app maps none of it:
// libcrypto costs a start more than the rest of the application image. A
// function is looked up by its name with the type its own header declares,
// so a changed signature still fails the build. Once open, the library
// stays so for the run.
class SystemLibrary {
public:
    // `fileName` as the dynamic loader knows the library (its soname);
    // `neededFor` says what does not work without it, in the warning.
    explicit SystemLibrary(QString fileName, QString neededFor = {});
    ~SystemLibrary();
    SystemLibrary(const SystemLibrary &) = delete;
    SystemLibrary &operator=(const SystemLibrary &) = delete;

    // Opens the library if it is not open yet. Throws SystemLibraryError
    // naming the library, or the function, that cannot be found; the first
    // such failure also writes one warning line on stderr, in every build
    // (the log is silent outside debug builds), and later ones do not.
    template <typename Function> Function *function(const char *name) {
        return reinterpret_cast<Function *>(address(name));
    }

private:
    void (*address(const char *name))();
    [[noreturn]] void fail(const std::string &what);

    std::unique_ptr<QLibrary> m_library;
    QString m_neededFor;
    std::atomic<bool> m_warned{false};
};

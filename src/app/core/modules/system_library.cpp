#include "core/modules/system_library.h"

#include <cstdio>
#include <string>

#include <QLibrary>

SystemLibrary::SystemLibrary(QString fileName, QString neededFor)
    : m_library(std::make_unique<QLibrary>(std::move(fileName))), m_neededFor(std::move(neededFor)) {
    // Every symbol at once: a library that cannot serve the app fails its
    // first use, not a later call.
    m_library->setLoadHints(QLibrary::ResolveAllSymbolsHint);
}

// Only the handle goes: what was taken from the library may still be in use.
SystemLibrary::~SystemLibrary() = default;

void (*SystemLibrary::address(const char *name))() {
    if (!m_library->isLoaded() && !m_library->load())
        fail("cannot open " + m_library->fileName().toStdString() + ": " + m_library->errorString().toStdString());
    const QFunctionPointer found = m_library->resolve(name);
    if (found == nullptr) fail(m_library->fileName().toStdString() + " has no function " + name);
    return found;
}

void SystemLibrary::fail(const std::string &what) {
    // Callers try again on every use; one line tells the whole story.
    if (!m_warned.exchange(true)) {
        std::string line = "norvelanta: warning: " + what;
        if (!m_neededFor.isEmpty()) line += "; " + m_neededFor.toStdString();
        // The loader's message is the system's own, but it stays one line.
        for (char &c : line)
            if (c == '\n' || c == '\r') c = ' ';
        line += '\n';
        std::fputs(line.c_str(), stderr);
    }
    throw SystemLibraryError(what);
}

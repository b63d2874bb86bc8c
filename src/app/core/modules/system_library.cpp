#include "core/modules/system_library.h"

#include <stdexcept>
#include <string>

#include <QLibrary>

SystemLibrary::SystemLibrary(QString fileName) : m_library(std::make_unique<QLibrary>(std::move(fileName))) {
    // Every symbol at once: a library that cannot serve the app fails its
    // first use, not a later call.
    m_library->setLoadHints(QLibrary::ResolveAllSymbolsHint);
}

// Only the handle goes: what was taken from the library may still be in use.
SystemLibrary::~SystemLibrary() = default;

void (*SystemLibrary::address(const char *name))() {
    if (!m_library->isLoaded() && !m_library->load())
        throw std::runtime_error("cannot open " + m_library->fileName().toStdString() + ": " +
                                 m_library->errorString().toStdString());
    const QFunctionPointer found = m_library->resolve(name);
    if (found == nullptr) throw std::runtime_error(m_library->fileName().toStdString() + " has no function " + name);
    return found;
}

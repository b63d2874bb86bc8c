#pragma once

#include <array>
#include <memory>

#include <QString>

#include "state/providers.h"

class MediaModule;
class PdfModule;
class QLibrary;
class WebModule;

// The heavy stacks live in modules of their own beside the application
// image, so that starting the app maps none of them: the browser
// (libapp_web.so), the PDF viewer (libapp_pdf.so) and the video player
// (libapp_media.so). Each is loaded on its first use and only once; a module
// that is missing or broken stays so for the run, with errorString() saying
// why. Modules are never unloaded: widgets they made may outlive the loader.
class ModuleLoader {
public:
    enum class Module { web, pdf, media };

    explicit ModuleLoader(QString folder);
    ~ModuleLoader();
    ModuleLoader(const ModuleLoader &) = delete;
    ModuleLoader &operator=(const ModuleLoader &) = delete;

    // The folder of the file this code runs from: the application image's
    // (or a test program's) folder.
    static QString imageFolder();
    static QString fileName(Module module);

    const QString &folder() const { return m_folder; }

    // Null when the module cannot be loaded.
    WebModule *web();
    PdfModule *pdf();
    MediaModule *media();
    QString errorString(Module module) const;

private:
    struct Slot {
        bool tried = false;
        void *interface = nullptr;
        QString error;
        std::unique_ptr<QLibrary> library;
    };
    void *load(Module module);

    QString m_folder;
    std::array<Slot, 3> m_slots;
};

// Where the modules are looked for: beside the application image.
extern const state::Provider<QString> appModulesFolderProvider;
// The run's one loader, so that each module is loaded once.
extern const state::Provider<std::shared_ptr<ModuleLoader>> appModulesProvider;

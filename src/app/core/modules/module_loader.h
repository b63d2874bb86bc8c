#pragma once

#include <array>
#include <memory>

#include <QString>

#include "core/modules/loaded_libraries.h"
#include "state/providers.h"

class MediaModule;
class PdfModule;
class QLibrary;
class QObject;
class WebModule;

// The heavy stacks live in modules of their own beside the application
// image, so that starting the app maps none of them: the browser
// (libapp_web.so), the PDF viewer (libapp_pdf.so) and the video player
// (libapp_media.so). Each is loaded on its first use; a module that is
// missing or broken stays so for the run, with errorString() saying why.
// The browser and the PDF viewer stay loaded once they are: widgets they made
// may outlive the loader. The video player is unloaded, and libmpv with all
// it pulled in, once the module says it holds nothing any more (the last
// player, surface and server gone, its threads ended); its next use loads it
// again. A few of the libraries libmpv pulled in cannot be unloaded (linked
// never to be, or holding C++ unique symbols, and what they need): they stay
// mapped, unused until the next lesson, and once the module has gone their
// code and read-only data leave this process's memory on a worker (see
// LoadedLibraries). Made and used on one thread, the UI thread, where the
// unloading happens too.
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
    // Hands the media module's news that it holds nothing to this loader's
    // thread, until the loader goes.
    struct MediaNews;
    void *load(Module module);
    void unloadMediaIfQuiet();

    QString m_folder;
    std::array<Slot, 3> m_slots;
    std::unique_ptr<QObject> m_context;
    std::shared_ptr<MediaNews> m_mediaNews;
    // What was loaded before the media module last was (and what the other
    // modules brought in while it was), and what its last unloading left
    // behind: together they tell what it leaves this time.
    LoadedLibraries m_beforeMedia;
    LoadedLibraries m_leftByMedia;
};

// Where the modules are looked for: beside the application image.
extern const state::Provider<QString> appModulesFolderProvider;
// The run's one loader, so that each module is loaded once.
extern const state::Provider<std::shared_ptr<ModuleLoader>> appModulesProvider;

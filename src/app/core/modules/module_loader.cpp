#include "core/modules/module_loader.h"

#include <mutex>
#include <utility>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QMetaObject>
#include <QObject>

#ifndef Q_OS_WIN
#include <dlfcn.h>
#include <link.h>
#endif

#include "core/modules/media_module.h"
#include "core/modules/module_entry.h"
#include "core/utils/logger.h"
#include "core/utils/release_freed_memory.h"
#include "core/utils/worker_pool.h"

namespace {

struct ModuleFile {
    const char *file;
    const char *entry;
};

constexpr ModuleFile kFiles[] = {
    {"libapp_web.so", kWebModuleEntry},
    {"libapp_pdf.so", kPdfModuleEntry},
    {"libapp_media.so", kMediaModuleEntry},
};

} // namespace

struct ModuleLoader::MediaNews {
    std::mutex mutex;
    QObject *context = nullptr;
    ModuleLoader *loader = nullptr;

    void post() {
        const std::lock_guard lock(mutex);
        if (context == nullptr) return;
        // Asked again there: something new may have come meanwhile.
        QMetaObject::invokeMethod(context, [to = loader] { to->unloadMediaIfQuiet(); }, Qt::QueuedConnection);
    }
};

ModuleLoader::ModuleLoader(QString folder)
    : m_folder(std::move(folder)), m_context(std::make_unique<QObject>()), m_mediaNews(std::make_shared<MediaNews>()) {
    m_mediaNews->context = m_context.get();
    m_mediaNews->loader = this;
}

// The libraries stay loaded: only the handles go.
ModuleLoader::~ModuleLoader() {
    const std::lock_guard lock(m_mediaNews->mutex);
    m_mediaNews->context = nullptr;
}

QString ModuleLoader::imageFolder() {
#ifndef Q_OS_WIN
    Dl_info info{};
    link_map *map = nullptr;
    if (dladdr1(reinterpret_cast<void *>(&ModuleLoader::imageFolder), &info, reinterpret_cast<void **>(&map),
                RTLD_DL_LINKMAP) != 0 &&
        map != nullptr && map->l_name != nullptr && map->l_name[0] != '\0')
        return QFileInfo(QFile::decodeName(map->l_name)).absolutePath();
#endif
    // Linked into the program itself.
    return QCoreApplication::applicationDirPath();
}

QString ModuleLoader::fileName(Module module) {
    return QString::fromLatin1(kFiles[std::size_t(module)].file);
}

WebModule *ModuleLoader::web() {
    return static_cast<WebModule *>(load(Module::web));
}

PdfModule *ModuleLoader::pdf() {
    return static_cast<PdfModule *>(load(Module::pdf));
}

MediaModule *ModuleLoader::media() {
    return static_cast<MediaModule *>(load(Module::media));
}

QString ModuleLoader::errorString(Module module) const {
    return m_slots[std::size_t(module)].error;
}

void *ModuleLoader::load(Module module) {
    Slot &slot = m_slots[std::size_t(module)];
    if (slot.tried) return slot.interface;
    slot.tried = true;
    const ModuleFile &file = kFiles[std::size_t(module)];
    const QString path = QDir(m_folder).filePath(QString::fromLatin1(file.file));
    if (!QFileInfo(path).isFile()) {
        slot.error = QStringLiteral("no module at %1").arg(path);
        Logger::e(slot.error);
        return nullptr;
    }
    // What an earlier lesson left behind counts as this one's: it will stay
    // behind again.
    if (module == Module::media) m_beforeMedia = LoadedLibraries::now().besides(m_leftByMedia);
    // The browser and the PDF viewer stay loaded, in use: what they bring in
    // while a lesson plays is not the lesson's to give back.
    const bool duringALesson = module != Module::media && m_slots[std::size_t(Module::media)].interface != nullptr;
    const LoadedLibraries beforeThis = duringALesson ? LoadedLibraries::now() : LoadedLibraries();
    slot.library = std::make_unique<QLibrary>(path);
    // Every symbol now: a broken module fails here, not in the middle of a page.
    slot.library->setLoadHints(QLibrary::ResolveAllSymbolsHint);
    if (!slot.library->load()) {
        slot.error = QStringLiteral("cannot load the module %1: %2").arg(path, slot.library->errorString());
        Logger::e(slot.error);
        return nullptr;
    }
    if (duringALesson) m_beforeMedia = m_beforeMedia.with(LoadedLibraries::now().besides(beforeThis));
    const auto entry = reinterpret_cast<ModuleEntryFunction>(slot.library->resolve(file.entry));
    if (entry == nullptr) {
        slot.error = QStringLiteral("the module %1 has no entry %2").arg(path, QLatin1String(file.entry));
        Logger::e(slot.error);
        return nullptr;
    }
    // The interface is only as good as the version both sides were built
    // with: checked here too, whatever the module made of ours.
    const ModuleOffer offer = entry(kModuleInterfaceVersion);
    if (offer.version != kModuleInterfaceVersion || offer.interface == nullptr) {
        slot.error = QStringLiteral("the module %1 is of interface version %2, not %3")
                         .arg(path)
                         .arg(offer.version)
                         .arg(kModuleInterfaceVersion);
        Logger::e(slot.error);
        return nullptr;
    }
    slot.interface = offer.interface;
    if (module == Module::media)
        static_cast<MediaModule *>(slot.interface)->setQuietHandler([news = m_mediaNews] { news->post(); });
    return slot.interface;
}

void ModuleLoader::unloadMediaIfQuiet() {
    Slot &slot = m_slots[std::size_t(Module::media)];
    auto *media = static_cast<MediaModule *>(slot.interface);
    if (media == nullptr || !media->quiet()) return;
    media->setQuietHandler({});
    slot.interface = nullptr;
    slot.tried = false;
    // Another loader of the run may still hold it: then it stays, harmlessly.
    (void)slot.library->unload();
    slot.library.reset();
    // What could not be unloaded would keep its code resident until the
    // system runs short, though nothing runs it until the next lesson. The
    // unloaded libraries' own allocations are free now too.
    m_leftByMedia = LoadedLibraries::now().besides(m_beforeMedia);
    runOnWorker([left = m_leftByMedia] {
        left.dropReadOnlyPages();
        releaseFreedMemory();
    });
}

const state::Provider<QString> appModulesFolderProvider([](state::Ref) { return ModuleLoader::imageFolder(); });

const state::Provider<std::shared_ptr<ModuleLoader>> appModulesProvider(
    [](state::Ref ref) { return std::make_shared<ModuleLoader>(ref.read(appModulesFolderProvider)); },
    state::Disposal::KeepAlive);

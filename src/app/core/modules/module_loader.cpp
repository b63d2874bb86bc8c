#include "core/modules/module_loader.h"

#include <utility>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

#ifndef Q_OS_WIN
#include <dlfcn.h>
#include <link.h>
#endif

#include "core/modules/module_entry.h"
#include "core/utils/logger.h"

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

ModuleLoader::ModuleLoader(QString folder) : m_folder(std::move(folder)) {}

// The libraries stay loaded: only the handles go.
ModuleLoader::~ModuleLoader() = default;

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
    slot.library = std::make_unique<QLibrary>(path);
    // Every symbol now: a broken module fails here, not in the middle of a page.
    slot.library->setLoadHints(QLibrary::ResolveAllSymbolsHint);
    if (!slot.library->load()) {
        slot.error = QStringLiteral("cannot load the module %1: %2").arg(path, slot.library->errorString());
        Logger::e(slot.error);
        return nullptr;
    }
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
    return slot.interface;
}

const state::Provider<QString> appModulesFolderProvider([](state::Ref) { return ModuleLoader::imageFolder(); });

const state::Provider<std::shared_ptr<ModuleLoader>> appModulesProvider(
    [](state::Ref ref) { return std::make_shared<ModuleLoader>(ref.read(appModulesFolderProvider)); },
    state::Disposal::KeepAlive);

/*
 * Creates and serves out the app's loopback stream server. start creates the server from the media
 * module once. It then loads the file key from the encryption service into the server while the
 * server has none. port and streamUrl read the created server, and the provider builds the single
 * instance from the encryption service, the module loader and the downloads folder.
 */
#include "core/services/local_stream_server.h"

#include <stdexcept>
#include <utility>

#include "core/modules/media_module.h"
#include "core/modules/module_loader.h"
#include "core/services/downloads_folder.h"
#include "core/services/encryption_service.h"
#include "core/utils/logger.h"

LocalStreamServer::LocalStreamServer(std::shared_ptr<EncryptionService> encryption,
                                     std::shared_ptr<ModuleLoader> modules, QString downloadsFolder)
    : LocalStreamServer(std::move(encryption), std::move(modules), std::move(downloadsFolder), Options{}) {}

LocalStreamServer::LocalStreamServer(std::shared_ptr<EncryptionService> encryption,
                                     std::shared_ptr<ModuleLoader> modules, QString downloadsFolder, Options options)
    : m_encryption(std::move(encryption)), m_modules(std::move(modules)),
      m_downloadsFolder(std::move(downloadsFolder)), m_options(options) {}

LocalStreamServer::~LocalStreamServer() = default;

QCoro::Task<void> LocalStreamServer::start() {
    if (!m_server) {
        MediaModule *media = m_modules->media();
        if (media == nullptr)
            throw std::runtime_error("LocalStreamServer: " +
                                     m_modules->errorString(ModuleLoader::Module::media).toStdString());
        // The server receives the downloads folder plus the connection limit and idle timeout from
        // Options, 128 and 5 seconds by default.
        m_server = media->createStreamServer({m_downloadsFolder, m_options.maxConnections, m_options.idleTimeout});
        Logger::i(QStringLiteral("LocalStreamServer started on port %1").arg(m_server->port()));
    }
    // Only locals from here: this face may be gone when the load ends.
    const std::shared_ptr<StreamServer> server = m_server;
    // Once a key is loaded, later calls return here without touching the encryption service.
    if (server->hasKey()) co_return;
    const std::shared_ptr<EncryptionService> encryption = m_encryption;
    try {
        co_await encryption->initialize();
        // A failure in initialize or fileKey is only logged, so the key stays unset and the next
        // start tries again. Errors from creating the server above are thrown to the caller.
        server->setKey(encryption->fileKey().bytes());
    } catch (const std::exception &error) {
        Logger::e(QStringLiteral("LocalStreamServer Error: ") + QString::fromUtf8(error.what()));
    }
}

std::optional<int> LocalStreamServer::port() const {
    // Empty until a start has created the server.
    return m_server ? std::optional<int>(m_server->port()) : std::nullopt;
}

QString LocalStreamServer::streamUrl(const QString &path) const {
    if (!m_server) throw std::logic_error("LocalStreamServer: streamUrl before start");
    return m_server->streamUrl(path);
}

const state::Provider<std::shared_ptr<LocalStreamServer>> localStreamServerProvider(
    [](state::Ref ref) {
        return std::make_shared<LocalStreamServer>(ref.read(encryptionServiceProvider), ref.read(appModulesProvider),
                                                   ref.read(downloadsFolderProvider));
    },
    state::Disposal::KeepAlive);

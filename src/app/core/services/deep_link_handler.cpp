/*
 * Keeps the launch link and logs later ones. init reads the client's initial link once and then
 * listens to linkReceived. handlePendingLink just drops the kept link.
 */
#include "core/services/deep_link_handler.h"

#include <QDebug>

#include "core/services/link_client.h"
#include "core/utils/logger.h"

DeepLinkHandler::DeepLinkHandler(std::shared_ptr<LinkClient> client) : m_client(std::move(client)) {}

DeepLinkHandler::~DeepLinkHandler() {
    QObject::disconnect(m_links);
}

QCoro::Task<void> DeepLinkHandler::init() {
    // The flag is set before reading, so a second init returns at once even if the first failed to
    // get a link.
    if (m_initialized) co_return;
    m_initialized = true;
    try {
        // No link leaves m_pendingLink untouched; a throw is only printed, and the listener below
        // is still connected.
        if (const std::optional<QUrl> link = m_client->initialLink()) {
            m_pendingLink = link;
            Logger::i(QStringLiteral("Initial link stored: ") + link->toString());
        }
    } catch (const std::exception &failure) {
        qDebug().noquote() << QStringLiteral("Error getting initial link: ") + QString::fromUtf8(failure.what());
    }
    // Later links change nothing.
    m_links = QObject::connect(m_client.get(), &LinkClient::linkReceived, m_client.get(), [](const QUrl &link) {
        Logger::i(QStringLiteral("Link received: ") + link.toString());
    });
}

void DeepLinkHandler::handlePendingLink() {
    // Resetting an already empty optional does nothing, so calling this twice is harmless.
    m_pendingLink.reset();
}

const state::Provider<std::shared_ptr<DeepLinkHandler>> deepLinkHandlerProvider(
    [](state::Ref ref) { return std::make_shared<DeepLinkHandler>(ref.read(linkClientProvider)); },
    state::Disposal::KeepAlive);

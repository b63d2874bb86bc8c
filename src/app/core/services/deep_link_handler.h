#pragma once

#include <memory>
#include <optional>

#include <QCoroTask>
#include <QMetaObject>
#include <QUrl>

#include "state/providers.h"

class LinkClient;

// The app's links: keeps the link that launched the app until the main
// screen clears it; links that arrive later are ignored. Links never
// navigate.
class DeepLinkHandler {
public:
    explicit DeepLinkHandler(std::shared_ptr<LinkClient> client);
    virtual ~DeepLinkHandler();

    // Once, from the root widget; failures are written to the console.
    virtual QCoro::Task<void> init();
    // Clears the launch link, if any; does nothing else.
    virtual void handlePendingLink();

    bool initialized() const { return m_initialized; }
    std::optional<QUrl> pendingLink() const { return m_pendingLink; }

protected:
    bool m_initialized = false;

private:
    std::shared_ptr<LinkClient> m_client;
    std::optional<QUrl> m_pendingLink;
    QMetaObject::Connection m_links;
};

extern const state::Provider<std::shared_ptr<DeepLinkHandler>> deepLinkHandlerProvider;

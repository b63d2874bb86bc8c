#pragma once

#include <memory>

#include <QCoroTask>

#include "state/providers.h"

// Launch links. Only the start-up seam so far: init() keeps no link yet.
class DeepLinkHandler {
public:
    virtual ~DeepLinkHandler() = default;

    virtual QCoro::Task<void> init();
    // Consumes the link that launched the app; links never navigate.
    virtual void handlePendingLink() {}

    bool initialized() const { return m_initialized; }

protected:
    bool m_initialized = false;
};

extern const state::Provider<std::shared_ptr<DeepLinkHandler>> deepLinkHandlerProvider;

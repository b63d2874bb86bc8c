#pragma once

#include <memory>

#include <QCoroTask>

#include "state/providers.h"

// Push messages. On the desktop there is no messaging platform: no token and
// no messages, so starting it finds nothing to do.
class FCMService {
public:
    virtual ~FCMService() = default;

    virtual QCoro::Task<void> initialize();
    // Consumes the message that launched the app; there is none here.
    virtual void handlePendingMessage() {}

    bool initialized() const { return m_initialized; }

protected:
    bool m_initialized = false;
};

extern const state::Provider<std::shared_ptr<FCMService>> fcmServiceProvider;

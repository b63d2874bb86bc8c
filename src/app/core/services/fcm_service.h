#pragma once

#include <memory>
#include <optional>

#include <QCoroTask>
#include <QString>

#include <nlohmann/json.hpp>

#include "core/services/messaging_platform.h"
#include "state/providers.h"

namespace state {
class Container;
}
class LocalNotificationsService;

// Push messages: asks the messaging platform for permission, shows a
// notification for a foreground message, navigates when a message or a
// notification is opened, and keeps the message that launched the app until
// the main screen is ready. The desktop platform has no push service, so its
// start ends at the permission request: no token, no messages.
class FCMService {
public:
    FCMService(state::Container &container, std::shared_ptr<MessagingPlatform> messaging,
               std::shared_ptr<LocalNotificationsService> notifications);
    virtual ~FCMService() = default;

    // The first call sets up; later calls return at once. A platform failure
    // ends the set-up where it happens; it is logged and not retried.
    virtual QCoro::Task<void> initialize();

    // The device's push token, or none when the platform gives none.
    QCoro::Task<std::optional<QString>> getToken();

    // Handles the message that launched the app, once; else does nothing.
    virtual void handlePendingMessage();

    bool initialized() const { return m_initialized; }
    bool hasPendingMessage() const { return m_pendingMessage.has_value(); }

protected:
    bool m_initialized = false;

private:
    QCoro::Task<void> setUp();
    void handleOpenedMessage(const PushMessage &message);
    void handleNotificationTap(const nlohmann::ordered_json &data);
    void navigate(const nlohmann::ordered_json &data);

    state::Container &m_container;
    std::shared_ptr<MessagingPlatform> m_messaging;
    std::shared_ptr<LocalNotificationsService> m_notifications;
    std::optional<PushMessage> m_pendingMessage;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

extern const state::Provider<std::shared_ptr<FCMService>> fcmServiceProvider;

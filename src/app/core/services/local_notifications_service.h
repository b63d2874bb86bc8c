#pragma once

#include <functional>
#include <map>
#include <memory>

#include <QCoroTask>
#include <QDBusConnection>
#include <QObject>
#include <QString>

#include <nlohmann/json.hpp>

#include "core/services/messaging_platform.h"
#include "state/providers.h"

class QDBusMessage;

// Desktop notifications over the freedesktop notification service
// (org.freedesktop.Notifications on the session bus). A notification carries
// the push data as its JSON payload; clicking it ("default" action) hands the
// decoded map to onNotificationTap. Every bus call is asynchronous. Neither a
// session bus nor a notification server is needed to initialise; showing a
// notification then fails and is logged.
class LocalNotificationsService : public QObject {
    Q_OBJECT

public:
    using TapCallback = std::function<void(const nlohmann::ordered_json &)>;

    // The session bus unless told otherwise (tests use a bus of their own).
    explicit LocalNotificationsService(QDBusConnection bus = QDBusConnection::sessionBus());
    ~LocalNotificationsService() override;

    // The first call sets the notifications up; later calls return at once.
    virtual QCoro::Task<void> initialize();

    bool initialized() const { return m_initialized; }

    // Shows the message's notification part with its data as payload; a
    // message without one shows nothing. Failures are logged.
    QCoro::Task<void> showNotification(PushMessage message);

    void setOnNotificationTap(TapCallback callback) { m_onNotificationTap = std::move(callback); }
    bool hasOnNotificationTap() const { return static_cast<bool>(m_onNotificationTap); }

    // A click on a notification carrying `payload`: its JSON object goes to
    // onNotificationTap; an empty payload does nothing, anything else is
    // logged and ignored.
    void _onNotificationResponse(const QString &payload);

    // Notifications shown and not yet closed, by the server's id.
    std::size_t openNotificationCount() const { return m_open.size(); }

protected:
    bool m_initialized = false;

private slots:
    void onActionInvoked(uint id, const QString &actionKey, const QDBusMessage &message);
    void onNotificationClosed(uint id, uint reason, const QDBusMessage &message);

private:
    struct Shown {
        QString owner; // the unique bus name of the server that showed it
        QString payload;
    };

    QDBusConnection m_bus;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    std::map<uint, Shown> m_open;
    TapCallback m_onNotificationTap;
};

extern const state::Provider<std::shared_ptr<LocalNotificationsService>> localNotificationsServiceProvider;

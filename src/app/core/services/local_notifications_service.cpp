/*
 * Shows desktop notifications through the freedesktop notification server on a D-Bus connection
 * and routes clicks back. initialize subscribes to the ActionInvoked and NotificationClosed
 * signals. showNotification asks for the server's capabilities, sends Notify, and records the
 * returned id with the answering bus name and the message data as JSON. The slots look that record
 * up: a default-action click from the same owner hands the payload to _onNotificationResponse,
 * which parses it for the tap callback, and a close from that owner drops the record.
 */
#include "core/services/local_notifications_service.h"

#include <stdexcept>

#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QVariantMap>

#include <qcoro/qcorodbuspendingcall.h>

#include "core/services/device_services_config.h"
#include "core/utils/logger.h"

namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");
const QString kDefaultAction = QStringLiteral("default");

// Each data pair becomes a string member in received order, so [("a","1"),("b","2")] gives
// {"a":"1","b":"2"}. A repeated key keeps its first position and takes the last value. Invalid
// UTF-8 is replaced instead of making dump throw.
QString payloadOf(const PushMessage &message) {
    nlohmann::ordered_json data = nlohmann::ordered_json::object();
    for (const auto &[key, value] : message.data)
        data[key.toStdString()] = value.toStdString();
    return QString::fromStdString(data.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
}

QString errorText(const QDBusMessage &reply) {
    return reply.errorName() + QStringLiteral(": ") + reply.errorMessage();
}

} // namespace

LocalNotificationsService::LocalNotificationsService(QDBusConnection bus) : m_bus(std::move(bus)) {}

LocalNotificationsService::~LocalNotificationsService() = default;

QCoro::Task<void> LocalNotificationsService::initialize() {
    // Calls after the first do nothing, even when the first found no bus.
    if (m_initialized) co_return;
    if (!m_bus.isConnected()) {
        // Nothing to set up; every notification will fail and be logged.
        Logger::e(QStringLiteral("Notifications: no session bus (%1)").arg(m_bus.lastError().message()));
    } else {
        // No sender in the match: which server may speak for an id is checked
        // against the owner that answered its Notify call.
        const bool actions = m_bus.connect(QString(), kPath, kInterface, QStringLiteral("ActionInvoked"), this,
                                           SLOT(onActionInvoked(uint, QString, QDBusMessage)));
        const bool closed = m_bus.connect(QString(), kPath, kInterface, QStringLiteral("NotificationClosed"), this,
                                          SLOT(onNotificationClosed(uint, uint, QDBusMessage)));
        if (!actions || !closed) Logger::e(QStringLiteral("Notifications: cannot listen to the notification server"));
    }
    // Set even when the bus or the subscriptions failed, so a failed setup is not tried again.
    m_initialized = true;
}

QCoro::Task<void> LocalNotificationsService::showNotification(PushMessage message) {
    if (!message.notification) co_return;
    if (!m_bus.isConnected()) {
        Logger::e(QStringLiteral("Failed to show notification: no session bus"));
        co_return;
    }
    // The coroutine may resume after the service is destroyed, which releases m_alive. Checking
    // this weak copy after each co_await stops it from touching members then.
    const std::weak_ptr<bool> alive = m_alive;

    // A server that reads markup in bodies gets the body escaped, so that it
    // shows as the plain text it is.
    const QDBusMessage capabilities = co_await m_bus.asyncCall(
        QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("GetCapabilities")));
    if (alive.expired()) co_return;
    if (capabilities.type() != QDBusMessage::ReplyMessage) {
        Logger::e(QStringLiteral("Failed to show notification: ") + errorText(capabilities));
        co_return;
    }
    // The capabilities are the string list in the reply's first argument. A missing or differently
    // typed argument yields an empty list, and then the body is not escaped.
    const bool markup = capabilities.arguments().value(0).toStringList().contains(QStringLiteral("body-markup"));

    const QString payload = payloadOf(message);
    QDBusMessage notify = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Notify"));
    const QVariantMap hints{{QStringLiteral("desktop-entry"), DeviceServicesConfig::appId()}};
    // Notify's arguments in order: the app name; replaces-id 0 for a new notification; no icon;
    // summary; body; the actions as key/label pairs, here only "default" with an empty label;
    // hints naming the desktop entry; and timeout -1, which leaves expiry to the server.
    notify << QStringLiteral("Norvelanta") << uint(0) << QString() << message.notification->title
           << (markup ? message.notification->body.toHtmlEscaped() : message.notification->body)
           << QStringList{kDefaultAction, QString()} << hints << int(-1);
    const QDBusMessage reply = co_await m_bus.asyncCall(notify);
    if (alive.expired()) co_return;
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        Logger::e(QStringLiteral("Failed to show notification: ") + errorText(reply));
        co_return;
    }
    // The first reply argument is the server's id for the notification, and reply.service() is the
    // answering server's unique name, later compared with each signal's sender. A reused id
    // replaces the earlier record.
    m_open[reply.arguments().constFirst().toUInt()] = Shown{reply.service(), payload};
}

void LocalNotificationsService::onActionInvoked(uint id, const QString &actionKey, const QDBusMessage &message) {
    const auto found = m_open.find(id);
    // Ids are the server's: another peer's signal, or one for an id we did not
    // show, is not a click on our notification.
    if (found == m_open.end() || found->second.owner != message.service() || actionKey != kDefaultAction) return;
    const QString payload = found->second.payload;
    // A click leaves the entry in m_open; only NotificationClosed from the same owner removes it.
    _onNotificationResponse(payload);
}

void LocalNotificationsService::onNotificationClosed(uint id, uint, const QDBusMessage &message) {
    const auto found = m_open.find(id);
    // A close for an unknown id, or from another bus name, leaves the map as it is.
    if (found != m_open.end() && found->second.owner == message.service()) m_open.erase(found);
}

void LocalNotificationsService::_onNotificationResponse(const QString &payload) {
    Logger::i(QStringLiteral("Foreground Notification tapped: ") + payload);
    // The payload is logged before any check, so each click is logged even with no callback set.
    if (payload.isEmpty() || !m_onNotificationTap) return;
    nlohmann::ordered_json data;
    try {
        data = nlohmann::ordered_json::parse(payload.toStdString());
        // JSON that parses but is not an object, such as "[1]" or "3", is dropped like a parse
        // error.
        if (!data.is_object()) throw std::invalid_argument("the payload is not a JSON object");
    } catch (const std::exception &failure) {
        Logger::e(QStringLiteral("Failed to parse notification payload: ") + QString::fromUtf8(failure.what()));
        return;
    }
    m_onNotificationTap(data);
}

// Built on the default session bus and kept alive for the run.
const state::Provider<std::shared_ptr<LocalNotificationsService>>
    localNotificationsServiceProvider([](state::Ref) { return std::make_shared<LocalNotificationsService>(); },
                                      state::Disposal::KeepAlive);

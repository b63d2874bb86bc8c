/*
 * Connects the messaging platform to local notifications and in-app navigation. initialize() runs
 * setUp() once. setUp() awaits the permission request, registers the foreground, background,
 * opened-app and notification-tap callbacks, and stores any launch message in m_pendingMessage so
 * that handlePendingMessage() can route it later. Opened messages and taps both end in navigate(),
 * which hands their data as JSON to an AppNavigationHandler built on the router read from the
 * container. Each capturing callback, and each resumption after an await, checks a weak pointer to
 * m_alive, so a destroyed service is not touched.
 */
#include "core/services/fcm_service.h"

#include <QDebug>

#include "core/routes/app_router.h"
#include "core/services/app_navigation_handler.h"
#include "core/services/local_notifications_service.h"
#include "core/utils/logger.h"
#include "state/container.h"

namespace {

// Copies each key and value of the message's data as strings into an ordered JSON object, in the
// order the data yields them. Empty data gives an empty object.
nlohmann::ordered_json dataMap(const PushMessage &message) {
    nlohmann::ordered_json data = nlohmann::ordered_json::object();
    for (const auto &[key, value] : message.data)
        data[key.toStdString()] = value.toStdString();
    return data;
}

QString printable(const nlohmann::ordered_json &data) {
    // Compact dump on one line (indent -1) that does not force ASCII. Invalid UTF-8 is replaced
    // instead of throwing, so logging a bad payload never fails.
    return QString::fromStdString(data.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
}

// Messages that arrive while the app is in the background are only written
// to the console.
void firebaseMessagingBackgroundHandler(const PushMessage &message) {
    qDebug().noquote() << QStringLiteral("Message Background = ") + printable(dataMap(message));
}

} // namespace

FCMService::FCMService(state::Container &container, std::shared_ptr<MessagingPlatform> messaging,
                       std::shared_ptr<LocalNotificationsService> notifications)
    : m_container(container), m_messaging(std::move(messaging)), m_notifications(std::move(notifications)) {}

QCoro::Task<void> FCMService::initialize() {
    // The flag is set before the first await. A second call made while setUp() is suspended
    // therefore returns at once instead of registering the callbacks twice.
    if (m_initialized) co_return;
    m_initialized = true;
    // Nobody waits for this task, so a failure would go unseen: it is logged
    // here and ends the set-up.
    try {
        co_await setUp();
    } catch (const std::exception &failure) {
        Logger::e(QStringLiteral("FCM initialization failed: ") + QString::fromUtf8(failure.what()));
    } catch (...) {
        Logger::e(QStringLiteral("FCM initialization failed"));
    }
}

QCoro::Task<void> FCMService::setUp() {
    // Taken before the first suspension: if the service is destroyed while a platform call is
    // pending, the expired pointer stops the coroutine before it reaches any member.
    const std::weak_ptr<bool> alive = m_alive;
    const QString status = co_await m_messaging->requestPermission();
    if (alive.expired()) co_return;
    Logger::i(QStringLiteral("FCM Authorization status: ") + status);

    // Only a message whose notification carries Android options is shown locally. The value that
    // showNotification returns is discarded.
    m_messaging->onForegroundMessage([this, alive](const PushMessage &message) {
        if (alive.expired()) return;
        Logger::i(QStringLiteral("Received foreground message: ") + message.messageId);
        if (message.notification && message.notification->hasAndroidOptions)
            (void)m_notifications->showNotification(message);
    });
    // A plain function that captures nothing from the service, so it needs no liveness check.
    m_messaging->setBackgroundHandler(&firebaseMessagingBackgroundHandler);
    m_messaging->onMessageOpenedApp([this, alive](const PushMessage &message) {
        if (!alive.expired()) handleOpenedMessage(message);
    });
    m_notifications->setOnNotificationTap([this, alive](const nlohmann::ordered_json &data) {
        if (!alive.expired()) handleNotificationTap(data);
    });

    // The launch message is only stored here. handlePendingMessage() routes it later.
    std::optional<PushMessage> initial = co_await m_messaging->getInitialMessage();
    if (alive.expired() || !initial) co_return;
    Logger::i(QStringLiteral("FCM: Stored pending initial message: ") + initial->messageId);
    m_pendingMessage = std::move(initial);
}

QCoro::Task<std::optional<QString>> FCMService::getToken() {
    // The token itself is never logged.
    try {
        // Any exception from the platform is logged and turned into nullopt, so callers see
        // failure only as an empty optional.
        co_return co_await m_messaging->getToken();
    } catch (const std::exception &failure) {
        Logger::e(QStringLiteral("Failed to get the FCM token: ") + QString::fromUtf8(failure.what()));
    } catch (...) {
        Logger::e(QStringLiteral("Failed to get the FCM token"));
    }
    co_return std::nullopt;
}

void FCMService::handlePendingMessage() {
    if (!m_pendingMessage) return;
    // Moved out and reset before it is handled, so any later call finds nothing and the message is
    // routed at most once.
    const PushMessage message = std::move(*m_pendingMessage);
    m_pendingMessage.reset();
    handleOpenedMessage(message);
}

void FCMService::handleOpenedMessage(const PushMessage &message) {
    Logger::i(QStringLiteral("Message opened app: ") + message.messageId);
    // A message without data is only logged, because navigation needs data.
    if (message.data.isEmpty()) return;
    navigate(dataMap(message));
}

void FCMService::handleNotificationTap(const nlohmann::ordered_json &data) {
    Logger::i(QStringLiteral("Local notification tapped with data: ") + printable(data));
    if (data.empty()) return;
    navigate(data);
}

void FCMService::navigate(const nlohmann::ordered_json &data) {
    // A new handler is built for each call, on the router the container gives at that moment.
    AppNavigationHandler(m_container.read(appRouterProvider)).handleNavigationData(data);
}

const state::Provider<std::shared_ptr<FCMService>> fcmServiceProvider(
    [](state::Ref ref) {
        return std::make_shared<FCMService>(ref.container(), ref.read(messagingPlatformProvider),
                                            ref.read(localNotificationsServiceProvider));
    },
    state::Disposal::KeepAlive);

/*
 * Implements the desktop messaging platform, where each operation throws MessagingUnavailableError
 * through unavailable, and registers it as the run's platform.
 */
#include "core/services/messaging_platform.h"

namespace {

[[noreturn]] void unavailable() {
    throw MessagingUnavailableError("push messaging is not available on this platform");
}

} // namespace

QCoro::Task<QString> DesktopMessagingPlatform::requestPermission() {
    // co_return makes the function a coroutine, so the exception is carried by the returned task
    // instead of thrown by the call itself.
    unavailable();
    co_return QString();
}

void DesktopMessagingPlatform::onForegroundMessage(MessageHandler) {
    // The handler registrations are plain functions and throw at the call.
    unavailable();
}

void DesktopMessagingPlatform::setBackgroundHandler(MessageHandler) {
    unavailable();
}

void DesktopMessagingPlatform::onMessageOpenedApp(MessageHandler) {
    unavailable();
}

QCoro::Task<std::optional<PushMessage>> DesktopMessagingPlatform::getInitialMessage() {
    unavailable();
    co_return std::nullopt;
}

QCoro::Task<QString> DesktopMessagingPlatform::getToken() {
    unavailable();
    co_return QString();
}

const state::Provider<std::shared_ptr<MessagingPlatform>> messagingPlatformProvider(
    [](state::Ref) -> std::shared_ptr<MessagingPlatform> { return std::make_shared<DesktopMessagingPlatform>(); },
    state::Disposal::KeepAlive);

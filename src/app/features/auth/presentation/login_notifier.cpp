/*
 * Signs in by gathering the push token and the device identifier, then calling the repository's
 * login with them and the given credentials. The state goes to loading first and ends as the
 * response or an error. The liveness token is checked after every await, so a notifier disposed in
 * the meantime is not updated.
 */
#include "features/auth/presentation/login_notifier.h"

#include "core/api/error_handler.h"
#include "core/services/device_info_service.h"
#include "core/services/fcm_service.h"
#include "features/auth/data/auth_repository.h"

QCoro::Task<void> LoginNotifier::login(QString email, std::optional<QString> instructorCode, QString password) {
    setState(LoginState::loading());
    const auto alive = lifetime();
    std::shared_ptr<FCMService> messages;
    std::shared_ptr<DeviceInfoService> device;
    std::shared_ptr<AuthRepository> repository;
    try {
        messages = ref().read(fcmServiceProvider);
        device = ref().read(deviceInfoServiceProvider);
        repository = ref().read(authRepositoryProvider);
    } catch (...) {
        setState(LoginState::error(ErrorHandler::handle(std::current_exception())));
        co_return;
    }

    // Neither call fails: each gives its safe default instead.
    std::optional<QString> token = co_await messages->getToken();
    if (!alive) co_return;
    // An empty token is sent as no token at all.
    if (token && token->isEmpty()) token.reset();
    QString deviceId = co_await device->getDeviceId();
    if (!alive) co_return;

    LoginParams params{std::move(email), std::move(password), std::move(token), std::move(deviceId),
                       std::move(instructorCode)};
    auto outcome = co_await state::AsyncValue<AuthResponse>::guard(repository->login(std::move(params)));
    if (!alive) co_return;
    if (outcome.hasError()) {
        setState(LoginState::error(outcome.error()));
    } else {
        setState(LoginState::data(outcome.value()));
    }
}

const state::NotifierProvider<LoginNotifier> loginNotifierProvider;

#include "features/auth/presentation/register_notifier.h"

#include <memory>

#include "core/services/device_info_service.h"
#include "core/services/fcm_service.h"
#include "features/auth/data/auth_repository.h"

namespace {

// Everything after the state became loading, so that any failure on the way
// ends as the error value.
QCoro::Task<std::optional<MessageResponse>> send(state::Ref ref, RegisterForm form) {
    // Read before the first suspension, while the notifier surely lives.
    const auto fcm = ref.read(fcmServiceProvider);
    const auto device = ref.read(deviceInfoServiceProvider);
    const auto repository = ref.read(authRepositoryProvider);
    std::optional<QString> token = co_await fcm->getToken();
    QString deviceId = co_await device->getDeviceId();
    RegisterParams params{.name = std::move(form.name),
                          .email = std::move(form.email),
                          .password = std::move(form.password),
                          .passwordConfirmation = std::move(form.passwordConfirmation),
                          .phoneKey = std::move(form.phoneKey),
                          .phone = std::move(form.phone),
                          .fcmToken = std::move(token),
                          .deviceId = std::move(deviceId)};
    co_return co_await repository->registerAccount(std::move(params));
}

} // namespace

QCoro::Task<void> RegisterNotifier::registerAccount(RegisterForm form) {
    const state::Lifetime alive = lifetime();
    setState(Value::loading());
    auto outcome = co_await Value::guard(send(ref(), std::move(form)));
    // The screen may have gone meanwhile, and this notifier with it.
    if (!alive) co_return;
    setState(std::move(outcome));
}

const state::NotifierProvider<RegisterNotifier> registerNotifierProvider;

/*
 * The default redirect always fails, and the provider hands out this default object.
 */
#include "features/app_update/presentation/app_store_redirect.h"

#include <stdexcept>

QCoro::Task<void> AppStoreRedirect::redirect(QString, QString) {
    throw std::runtime_error("no application store handles the redirect on this platform");
    // The co_return makes this a coroutine, so the throw reaches whoever awaits the task rather
    // than the caller.
    co_return;
}

const state::Provider<std::shared_ptr<AppStoreRedirect>> appStoreRedirectProvider([](state::Ref) {
    return std::make_shared<AppStoreRedirect>();
});

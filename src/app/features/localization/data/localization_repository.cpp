/*
 * Wraps the local language store so every failure leaves as whatever ErrorHandler::handle makes of
 * it. Reads convert inside the catch. Writes first hold the caught exception and convert it after
 * the try block.
 */
#include "features/localization/data/localization_repository.h"

#include "core/api/error_handler.h"

LocalizationRepositoryImpl::LocalizationRepositoryImpl(std::shared_ptr<LocalizationLocal> local)
    : local_(std::move(local)) {}

std::optional<QString> LocalizationRepositoryImpl::getLocale() const {
    try {
        return local_->getLocale();
    } catch (...) {
        throw ErrorHandler::handle(std::current_exception());
    }
}

QCoro::Task<void> LocalizationRepositoryImpl::setLocale(QString code) {
    // The local store is held for the whole write, whatever happens to the
    // provider meanwhile.
    std::shared_ptr<LocalizationLocal> local = local_;
    // Stays empty when the write succeeded; only a caught exception fills it.
    std::exception_ptr failure;
    try {
        co_await local->setLocale(std::move(code));
    } catch (...) {
        failure = std::current_exception();
    }
    // For example, a LocaleNotStoredError from the local store reaches the caller as the handled
    // error, never as itself.
    if (failure) throw ErrorHandler::handle(failure);
}

const state::Provider<std::shared_ptr<LocalizationRepository>> localizationRepositoryProvider(
    [](state::Ref ref) -> std::shared_ptr<LocalizationRepository> {
        return std::make_shared<LocalizationRepositoryImpl>(ref.watch(localizationLocalProvider));
    });

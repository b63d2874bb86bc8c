#include "features/localization/data/localization_local.h"

#include "core/providers/storage_providers.h"

LocalizationLocalImpl::LocalizationLocalImpl(std::shared_ptr<PreferencesStore> store) : store_(std::move(store)) {}

std::optional<QString> LocalizationLocalImpl::getLocale() const { return store_->getString(key); }

QCoro::Task<void> LocalizationLocalImpl::setLocale(QString code) {
    // A write that did not reach the file must not complete as stored.
    if (!store_->setString(key, code)) throw LocaleNotStoredError();
    co_return;
}

const state::Provider<std::shared_ptr<LocalizationLocal>> localizationLocalProvider(
    [](state::Ref ref) -> std::shared_ptr<LocalizationLocal> {
        return std::make_shared<LocalizationLocalImpl>(ref.watch(preferencesStoreProvider));
    });

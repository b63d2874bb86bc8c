/*
 * Keeps the language code as a text preference under the fixed key. Reads return the store's
 * optional string as it is. Writes await the store's boolean result and throw LocaleNotStoredError
 * when it is false. The provider builds this from the watched preference store.
 */
#include "features/localization/data/localization_local.h"

#include "core/providers/storage_providers.h"

LocalizationLocalImpl::LocalizationLocalImpl(std::shared_ptr<PreferencesStore> store) : store_(std::move(store)) {}

std::optional<QString> LocalizationLocalImpl::getLocale() const { return store_->getString(key); }

QCoro::Task<void> LocalizationLocalImpl::setLocale(QString code) {
    // A write that did not reach the file must not complete as stored.
    const std::shared_ptr<PreferencesStore> store = store_;
    QCoro::Task<bool> saving = store->setString(key, code);
    if (!co_await std::move(saving)) throw LocaleNotStoredError();
}

const state::Provider<std::shared_ptr<LocalizationLocal>> localizationLocalProvider(
    [](state::Ref ref) -> std::shared_ptr<LocalizationLocal> {
        return std::make_shared<LocalizationLocalImpl>(ref.watch(preferencesStoreProvider));
    });

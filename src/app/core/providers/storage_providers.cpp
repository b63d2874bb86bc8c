/*
 * Default bodies for the two storage providers, both kept alive with the container: the preference
 * store has none of its own and throws, and the secure store is a keychain store given the
 * container's clock.
 */
#include "core/providers/storage_providers.h"

#include "core/services/keychain_secure_store.h"
#include "state/clock_provider.h"

const state::Provider<std::shared_ptr<PreferencesStore>> preferencesStoreProvider(
    [](state::Ref) -> std::shared_ptr<PreferencesStore> {
        throw UnimplementedProviderError("preferencesStoreProvider must be overridden with the opened store");
    },
    state::Disposal::KeepAlive);

const state::Provider<std::shared_ptr<SecureStore>> secureStoreProvider(
    [](state::Ref ref) -> std::shared_ptr<SecureStore> {
        return std::make_shared<KeychainSecureStore>(QStringLiteral("Norvelanta"), ref.read(state::clockProvider));
    },
    state::Disposal::KeepAlive);

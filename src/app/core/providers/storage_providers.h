#pragma once

#include <memory>
#include <stdexcept>

#include "core/services/preferences_store.h"
#include "core/services/secure_store.h"
#include "state/providers.h"

// Thrown by a provider whose value only the entry sequence can supply.
class UnimplementedProviderError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// The preference store opened at start-up. Its own body fails: the entry
// sequence overrides it with the opened store before the root widget runs.
extern const state::Provider<std::shared_ptr<PreferencesStore>> preferencesStoreProvider;

// The secure store of the session token and the file key.
extern const state::Provider<std::shared_ptr<SecureStore>> secureStoreProvider;

/*
 * Shows that the preferences store has no default: reading it from an empty container throws
 * UnimplementedProviderError, while a container built with overrides hands back the very store it
 * was given and a secure store of the injected type.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "core/providers/storage_providers.h"
#include "core/services/in_memory_secure_store.h"
#include "state/container.h"

TEST(StorageProviders, PreferenceStoreMustBeInjectedAtStartUp) {
    state::Container bare;
    EXPECT_THROW((void)bare.read(preferencesStoreProvider), UnimplementedProviderError);

    QTemporaryDir dir;
    std::shared_ptr<PreferencesStore> opened = PreferencesStore::open(dir.filePath("preferences.json"));
    state::Container injected({preferencesStoreProvider.overrideWithValue(opened),
                               secureStoreProvider.overrideWithValue(std::make_shared<InMemorySecureStore>())});
    // shared_ptr equality compares the pointed-to objects, so this proves the same opened instance
    // comes back.
    EXPECT_EQ(injected.read(preferencesStoreProvider), opened);
    EXPECT_NE(dynamic_cast<InMemorySecureStore *>(injected.read(secureStoreProvider).get()), nullptr);
}

/*
 * Supplies a connectivity source the test sets by hand and a container wired for global-config
 * tests. Its providers are overridden to use the fixture server's base URL, patient HTTP settings,
 * a recording router, a test session and language, preferences in a temporary directory, an
 * in-memory secure store, and the fake connectivity.
 */
#pragma once

#include <memory>
#include <vector>

#include "features/global_config/data/connectivity_source.h"
#include "state/state.h"
#include "support/api_test_support.h"
#include "support/fixture_server.h"

namespace gc_test {

// A connectivity status the test sets and changes.
class FakeConnectivity final : public ConnectivitySource {
public:
    // Every `checkConnectivity()` call returns this value.
    bool status = true;
    // Counts the calls, so a test can see whether a check was made.
    int checks = 0;

    QCoro::Task<bool> checkConnectivity() override {
        ++checks;
        co_return status;
    }
    void change(bool connected) {
        // The status is set before the signal is emitted, so a listener that checks again on the
        // signal reads the new value.
        status = connected;
        emit connectivityChanged(connected);
    }
};

// A container whose consumer talks to `server`, with a recording router and the
// connectivity the test drives.
struct Harness {
    // `overrides()` reads `dir`, `router` and `connectivity`. They are declared before
    // `container`, so they are built before this initializer runs; moving `container` above them
    // would have it read unbuilt members.
    explicit Harness(const norvelanta::fixture::Server &server) : container(overrides(server)) {}

    std::vector<state::Override> overrides(const norvelanta::fixture::Server &server) {
        // The preferences file lives in `dir`, which goes away with the harness.
        std::shared_ptr<PreferencesStore> prefs = PreferencesStore::open(dir.filePath("prefs.json"));
        return {
            baseUrlProvider.overrideWithValue(QString::fromStdString(server.baseUrl())),
            httpClientSettingsProvider.overrideWithValue(api_test::Harness::patient()),
            appRouterProvider.overrideWithValue(router),
            sessionNotifierProvider.overrideWith([] { return std::make_unique<api_test::TestSession>(); }),
            localizationNotifierProvider.overrideWith([] { return std::make_unique<api_test::TestLanguage>(); }),
            preferencesStoreProvider.overrideWithValue(prefs),
            secureStoreProvider.overrideWithValue(std::make_shared<InMemorySecureStore>()),
            connectivitySourceProvider.overrideWithValue(connectivity),
        };
    }

    QTemporaryDir dir;
    std::shared_ptr<norvelanta::test::RecordingRouter> router = std::make_shared<norvelanta::test::RecordingRouter>();
    std::shared_ptr<FakeConnectivity> connectivity = std::make_shared<FakeConnectivity>();
    state::Container container;
};

} // namespace gc_test

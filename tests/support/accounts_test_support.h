/*
 * Builds the real session, repository and stores of the sign-in feature over a test server, and
 * supplies JSON shaped like the backend's login answer. Harness owns a temporary folder, a
 * preferences file in it, an in-memory secure store and a recording router, and hands them to a
 * Container as overrides. A second Harness built from the first shares those two stores with a
 * fresh container. stored() reads back what a new run would load from them.
 */
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include <QTemporaryDir>
#include <nlohmann/json.hpp>

#include "core/providers/api_providers.h"
#include "core/providers/storage_providers.h"
#include "core/services/in_memory_secure_store.h"
#include "core/services/preferences_store.h"
#include "features/auth/data/auth_local.h"
#include "features/auth/data/auth_repository.h"
#include "features/auth/presentation/session_notifier.h"
#include "state/state.h"
#include "support/recording_router.h"
#include "support/run_task.h"
#include "support/api_test_support.h"

namespace accounts_test {

using Json = nlohmann::ordered_json;

// A user object with every key the login answer carries; id and name vary so tests can tell
// accounts apart.
inline Json userJson(qint64 id = 7, const std::string &name = "Salma") {
    return Json{{"id", id},
                {"email", "salma@example.com"},
                {"name", name},
                {"phone_key", "+20"},
                {"phone", "1001234567"},
                {"image", "https://cdn.example.com/u/7.png"},
                {"student_instructor_code", nullptr},
                {"instructor_info", nullptr}};
}

// A successful login body: the token and the user under data.
inline std::string loginAnswer(const std::string &token, const std::string &name = "Salma") {
    return Json{{"message", "Welcome back"}, {"data", {{"token", token}, {"user", userJson(7, name)}}}}.dump();
}

// The real session, repository and stores over a consumer that talks to
// `baseUrl` with short time-outs.
struct Harness {
    // Members are built in declaration order and container comes last, so overrides() already sees
    // the stores and router made.
    explicit Harness(const std::string &baseUrl) : container(overrides(baseUrl)) {}
    // Another container over the same stores, as a second run would be.
    Harness(const std::string &baseUrl, const Harness &storesOf)
        : preferences(storesOf.preferences), secure(storesOf.secure), container(overrides(baseUrl)) {}

    // Only these five providers are replaced; the session notifier and repository are the real
    // ones.
    std::vector<state::Override> overrides(const std::string &baseUrl) {
        return std::vector<state::Override>{
            baseUrlProvider.overrideWithValue(QString::fromStdString(baseUrl)),
            httpClientSettingsProvider.overrideWithValue(api_test::Harness::patient()),
            appRouterProvider.overrideWithValue(std::static_pointer_cast<AppRouter>(router)),
            preferencesStoreProvider.overrideWithValue(preferences),
            secureStoreProvider.overrideWithValue(std::static_pointer_cast<SecureStore>(secure))};
    }

    std::shared_ptr<AuthRepository> repository() { return container.read(authRepositoryProvider); }
    SessionNotifier &session() { return container.notifier(sessionNotifierProvider); }
    SessionState current() { return container.read(sessionNotifierProvider); }
    // What a restart would find: the record on disk and the secure store.
    std::optional<AuthData> stored() {
        // A fresh AuthLocalImpl with its own token copy, so nothing held by the container's
        // objects shapes the answer.
        auto local =
            std::make_shared<AuthLocalImpl>(PreferencesStore::open(path), secure, std::make_shared<SessionTokenCopy>());
        // Runs the load to completion before returning.
        return norvelanta::test::runTask(local->loadSession());
    }
    // True only when the secure store has no entries and the preferences hold no session key.
    bool storesAreEmpty() const {
        return secure->entries().isEmpty() && !preferences->containsKey(QStringLiteral("session"));
    }

    // Built before path, which names a file inside it.
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("preferences.json"));
    std::shared_ptr<PreferencesStore> preferences = PreferencesStore::open(path);
    std::shared_ptr<InMemorySecureStore> secure = std::make_shared<InMemorySecureStore>();
    std::shared_ptr<norvelanta::test::RecordingRouter> router = std::make_shared<norvelanta::test::RecordingRouter>();
    // Declared last so that every store above exists when its initialiser calls overrides().
    state::Container container;
};

} // namespace accounts_test

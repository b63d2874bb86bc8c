#pragma once

#include <any>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QTemporaryDir>

#include "features/courses/data/pending_watch_time_store.h"
#include "support/wait_until.h"
#include "core/providers/storage_providers.h"
#include "core/routes/navigator.h"
#include "core/services/in_memory_secure_store.h"
#include "features/auth/presentation/session_notifier.h"
#include "generated/l10n/app_localizations.h"
#include "state/clock_provider.h"
#include "state/container.h"
#include "support/navigation_test_support.h"

namespace startup_test {

// A session that starts as told, whatever is stored, and can end without
// touching any store.
class TestSession : public SessionNotifier {
public:
    explicit TestSession(bool signedIn) : m_signedIn(signedIn) {}
    SessionState build() override {
        SessionState state;
        if (m_signedIn) state.authData = signedInData();
        return state;
    }
    void signIn() { startSession(signedInData()); }
    void signOut() { setState(SessionState{}); }

    static AuthData signedInData() {
        User user;
        user.id = 3;
        user.name = QStringLiteral("Mona");
        return AuthData{QStringLiteral("token"), user};
    }

private:
    bool m_signedIn;
};

// A route whose page is a label named after it, keeping the argument it got.
inline AppRoute recordingRoute(const QString &name) {
    return {name, name, [name](state::Container &, const RouteRequest &request) -> QWidget * {
                auto *label = new QLabel(name);
                label->setObjectName(name);
                label->setAutoFillBackground(true);
                if (const bool *flag = std::any_cast<bool>(&request.argument)) label->setProperty("flag", *flag);
                return label;
            }};
}

// Keeps the event loop turning until `done` holds or the time is up.
using norvelanta::test::waitUntil;

// A container on a temporary preference file, an in-memory secure store, a
// fake clock and a session that starts as asked; more overrides may follow.
class StartupFixture {
public:
    StartupFixture() { AppLocalizations::load(QStringLiteral("en")); }

    void makeContainer(bool signedIn, std::vector<state::Override> more = {}) {
        preferences = PreferencesStore::open(dir.filePath(QStringLiteral("preferences.json")));
        std::vector<state::Override> overrides{
            preferencesStoreProvider.overrideWithValue(preferences),
            secureStoreProvider.overrideWithValue(std::make_shared<InMemorySecureStore>()),
            state::clockProvider.overrideWithValue(clock),
            sessionNotifierProvider.overrideWith([signedIn] { return std::make_unique<TestSession>(signedIn); }),
            pendingWatchTimeStoreProvider.overrideWithValue(std::make_shared<PendingWatchTimeStore>(
                dir.filePath(QStringLiteral("pending_watch_time.json")), nullptr)),
        };
        for (auto &o : more)
            overrides.push_back(std::move(o));
        container = std::make_unique<state::Container>(std::move(overrides));
    }

    // A navigator starting at `initial`, on the routes given; the others of
    // the start-up flow are recording labels.
    void openNavigator(const QString &initial, std::vector<AppRoute> real) {
        std::vector<AppRoute> routes = std::move(real);
        for (const char *name : {"/splash", "/landing", "/onboarding", "/main", "/app_update", "/sign_in"}) {
            const QString n = QString::fromLatin1(name);
            bool present = false;
            for (const AppRoute &r : routes)
                present = present || r.name == n;
            if (!present) routes.push_back(recordingRoute(n));
        }
        navigator = std::make_unique<Navigator>(*container, std::move(routes), initial);
        navigator->resize(400, 700);
    }

    TestSession &session() { return static_cast<TestSession &>(container->notifier(sessionNotifierProvider)); }

    // Ends every fade and deletes the pages that left.
    void settle() {
        navigator->finishTransitions();
        flushDeletes();
    }

    QTemporaryDir dir;
    std::shared_ptr<state::FakeClock> clock = std::make_shared<state::FakeClock>();
    std::shared_ptr<PreferencesStore> preferences;
    std::unique_ptr<state::Container> container;
    std::unique_ptr<Navigator> navigator;
};

} // namespace startup_test

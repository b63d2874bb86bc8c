#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QTemporaryDir>

#include "support/navigation_test_support.h"
#include "support/wait_until.h"
#include "core/providers/api_providers.h"
#include "core/providers/storage_providers.h"
#include "core/routes/navigator.h"
#include "core/routes/snack_bar_host.h"
#include "core/services/deep_link_handler.h"
#include "core/services/fcm_service.h"
#include "core/services/in_memory_secure_store.h"
#include "core/widgets/snack_bar_content.h"
#include "features/auth/presentation/session_notifier.h"
#include "generated/l10n/app_localizations.h"
#include "seed/site_settings.h"
#include "state/clock_provider.h"
#include "state/container.h"
#include "support/fixture_server.h"
#include "support/api_test_support.h"

namespace profile_test {

namespace fixture = norvelanta::fixture;
using json = nlohmann::ordered_json;

inline const char *kSiteSettings = "/api/v1/site-setting";
inline const char *kLogout = "/api/v1/profile/logout";

inline std::string siteSettingsBody(const std::string &aboutUs = "<p>About</p>") {
    json data = norvelanta::demo::siteSettings(false);
    data["about_us"] = aboutUs;
    data["phone"] = "+201234567890";
    return json{{"data", data}}.dump();
}

inline AuthData signedIn(const QString &token, const QString &instructorCode = {}) {
    User user;
    user.id = 7;
    user.name = QStringLiteral("Mona Adel");
    user.email = QStringLiteral("mona@example.com");
    if (!instructorCode.isNull()) {
        InstructorInfo info;
        info.id = 2;
        info.name = QStringLiteral("Horizon Academy");
        info.instructorCode = instructorCode;
        user.instructorInfo = info;
    }
    return AuthData{token, user};
}

// Keeps the event loop turning until `done` holds or the time is up.
using norvelanta::test::waitUntil;

// A window as the root widget builds it (the navigator and the snack-bar
// host), on a container whose backend is the loopback `server`: the real
// session, repository and site settings, in-memory stores, no push or link
// service.
class ProfileTabFixture : public ::testing::Test {
protected:
    ProfileTabFixture() { AppLocalizations::load(QStringLiteral("en")); }
    ~ProfileTabFixture() override {
        navigator.reset();
        window.reset();
        container.reset();
        // Lets the network managers go (and close their connections) before
        // the server stops.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }

    void makeContainer(const std::string &baseUrl) {
        HttpClientSettings quick;
        // Long enough for a stalled reply to wait for the test.
        quick.connectTimeout = std::chrono::milliseconds(5000);
        quick.receiveTimeout = std::chrono::milliseconds(10000);
        std::shared_ptr<PreferencesStore> prefs = PreferencesStore::open(dir.filePath("prefs.json"));
        container = std::make_unique<state::Container>(std::vector<state::Override>{
            baseUrlProvider.overrideWithValue(QString::fromStdString(baseUrl)),
            httpClientSettingsProvider.overrideWithValue(api_test::Harness::patient()),
            preferencesStoreProvider.overrideWithValue(prefs),
            secureStoreProvider.overrideWithValue(std::make_shared<InMemorySecureStore>()),
            state::clockProvider.overrideWithValue(clock),
            fcmServiceProvider.overrideWith(
                [this](state::Ref) { return std::make_shared<FCMService>(*container, nullptr, nullptr); }),
            deepLinkHandlerProvider.overrideWith([](state::Ref) { return std::make_shared<DeepLinkHandler>(nullptr); }),
        });
    }

    // The navigator in a window, starting at `initial` on `routes` plus
    // labels for every route the tab opens.
    void openWindow(const QString &initial, std::vector<AppRoute> routes) {
        for (const char *name : {"/sign_in", "/splash", "/manage_profile", "/change_password", "/delete_account",
                                 "/about_us", "/downloads"}) {
            const QString n = QString::fromLatin1(name);
            bool present = false;
            for (const AppRoute &r : routes)
                present = present || r.name == n;
            if (!present) routes.push_back(labelRoute(n));
        }
        window = std::make_unique<QWidget>();
        window->resize(420, 900);
        navigator.reset(new Navigator(*container, std::move(routes), initial, window.get()));
        navigator->resize(window->size());
        host = new SnackBarHost(window.get(), clock);
        window->show();
    }

    // Waits until a request for `path` has arrived.
    static bool waitForPath(const fixture::Server &server, const std::string &path) {
        return waitUntil([&] {
            for (const fixture::Request &request : server.requests())
                if (request.path == path) return true;
            return false;
        });
    }

    SessionNotifier &session() { return container->notifier(sessionNotifierProvider); }
    bool isSignedIn() { return container->read(sessionNotifierProvider).authData.has_value(); }

    void settle() {
        navigator->finishTransitions();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    SnackBarContent *shownSnackBar() const { return qobject_cast<SnackBarContent *>(host->currentQueuedMessage()); }

    // First, so it stops last: after the container's network connections
    // are gone, not waiting for them to time out.
    fixture::Server server;
    QTemporaryDir dir;
    std::shared_ptr<state::FakeClock> clock = std::make_shared<state::FakeClock>();
    std::unique_ptr<state::Container> container;
    std::unique_ptr<QWidget> window;
    std::unique_ptr<Navigator> navigator;
    SnackBarHost *host = nullptr;
};

} // namespace profile_test

/*
 * Builds the base fixture for profile-editing screen tests: a state container whose providers
 * point at a loopback fixture server, a preferences file in a temporary folder, an in-memory
 * secure store and a fake clock. SetUp signs in through the real repository login against a canned
 * reply, starts the session from it, then clears the server's request log. open then builds a
 * navigator and snack-bar host in a fixed-size window over the test's routes plus stub label
 * routes, and settle finishes transitions and pending deletions. The remaining helpers read the
 * current page, the overlay, the snack-bar text and the session state.
 */
#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/wait_until.h"
#include "core/providers/api_providers.h"
#include "core/providers/storage_providers.h"
#include "core/routes/navigator.h"
#include "core/routes/overlay_page.h"
#include "core/routes/snack_bar_host.h"
#include "core/services/image_picker_service.h"
#include "core/services/in_memory_secure_store.h"
#include "core/services/preferences_store.h"
#include "core/widgets/app_text_form_field.h"
#include "core/widgets/snack_bar_content.h"
#include "features/auth/data/auth_repository.h"
#include "features/auth/presentation/session_notifier.h"
#include "generated/l10n/app_localizations.h"
#include "state/clock_provider.h"
#include "state/state.h"
#include "support/fixture_server.h"
#include "support/navigation_test_support.h"
#include "support/run_task.h"
#include "support/api_test_support.h"

namespace profile_editing_test {

using Json = nlohmann::ordered_json;
using norvelanta::fixture::Reply;
using norvelanta::fixture::Server;

// Pictures point at the loopback server: nothing leaves the machine.
inline Json userJson(const std::string &name, const std::string &image) {
    // The user record as the login reply carries it: id 7 and the contact fields are fixed, and
    // only the name and the image URL vary.
    return Json{{"id", 7},
                {"email", "salma@example.com"},
                {"name", name},
                {"phone_key", "+20"},
                {"phone", "1001234567"},
                {"image", image},
                {"student_instructor_code", nullptr},
                {"instructor_info", nullptr}};
}

// The body of a request as JSON.
inline Json bodyOf(const norvelanta::fixture::Request &request) {
    // Json::parse throws when the body is not valid JSON, so a test reading a non-JSON body fails
    // there.
    return Json::parse(request.body);
}

// Sets the whole text in one setText call rather than sending key presses.
inline void type(AppTextFormField *field, const QString &text) {
    field->setText(text);
}

using norvelanta::test::waitUntil;

// A window as the app builds it (navigator, snack-bar host, fake clock) over
// the real session, repository and stores, talking to a loopback server,
// signed in through the real login request.
class ScreenFixture : public ::testing::Test {
protected:
    // Loads the English strings in the constructor, before SetUp builds anything.
    ScreenFixture() { AppLocalizations::load(QStringLiteral("en")); }

    void SetUp() override {
        // Overrides are fixed when the container is built, so the server, stores and clock must
        // already exist; being declared as members earlier, they are constructed before SetUp
        // runs.
        container = std::make_unique<state::Container>(std::vector<state::Override>{
            baseUrlProvider.overrideWithValue(QString::fromStdString(server.baseUrl())),
            httpClientSettingsProvider.overrideWithValue(api_test::Harness::patient()),
            preferencesStoreProvider.overrideWithValue(preferences),
            secureStoreProvider.overrideWithValue(std::static_pointer_cast<SecureStore>(secure)),
            state::clockProvider.overrideWithValue(clock),
            // Qt's own file dialog, which tests can drive.
            imagePickerServiceProvider.overrideWithValue(
                std::make_shared<ImagePickerService>(QFileDialog::DontUseNativeDialog))});
        // The reply must be registered before the login below sends its request; the user's image
        // URL points at the same server.
        server.reply(
            "POST", "/api/v1/login",
            Reply::json(Json{{"message", "Welcome"},
                             {"data", {{"token", "tok-1"}, {"user", userJson("Salma", server.url("/img/7.png"))}}}}
                            .dump()));
        // runTask drives the login on a local event loop and fails the test with TaskTimeout if it
        // does not finish within its limit.
        const AuthResponse response = norvelanta::test::runTask(
            container->read(authRepositoryProvider)
                ->login(LoginParams{"salma@example.com", "pw-secret", std::nullopt, "dev", std::nullopt}));
        // The session is started explicitly from the response data, so pages built later find
        // authData set.
        session().startSession(response.data);
        // Forgets the login request, so each test's request checks start from an empty log.
        server.clearRequests();
    }

    // "/main" below `top`; the other routes are labels that note whether the
    // session was signed in when they were built.
    void open(const QString &top, std::vector<AppRoute> real) {
        std::vector<AppRoute> routes = std::move(real);
        for (const char *name : {"/main", "/sign_in", "/password_updated_successfully"}) {
            const QString n = QString::fromLatin1(name);
            routes.push_back({n, n, [this, n](state::Container &c, const RouteRequest &) -> QWidget * {
                                  // Keyed by route name; a later build of the same route
                                  // overwrites the earlier entry.
                                  signedInWhenBuilt[n] = c.read(sessionNotifierProvider).authData.has_value();
                                  auto *label = new QLabel(n);
                                  // The object name equals the route name, so tests can find the
                                  // stub page with findChild.
                                  label->setObjectName(n);
                                  label->setAutoFillBackground(true);
                                  return label;
                              }});
        }
        window.resize(400, 720);
        // The navigator starts at "/main" and is a child of window, so it is deleted with the
        // window and not by this fixture.
        navigator = new Navigator(*container, std::move(routes), QStringLiteral("/main"), &window);
        navigator->resize(window.size());
        // The host shares the fixture's fake clock, so its timing follows the clock the test
        // moves.
        host = new SnackBarHost(&window, clock);
        window.show();
        (void)navigator->push(top);
        // Settling after the push means the first test step sees `top` fully shown.
        settle();
    }

    void settle() {
        // Transitions end first, so the pages they let go are already pending when flushDeletes
        // runs.
        navigator->finishTransitions();
        flushDeletes();
    }

    // nullptr when the current page is not a Screen.
    template <class Screen> Screen *screen() const { return qobject_cast<Screen *>(navigator->currentPage()); }
    bool overlayShown() const { return qobject_cast<OverlayPage *>(navigator->currentPage()) != nullptr; }
    QString snackBarText() const {
        // An empty string when nothing is queued or the queued widget is not a SnackBarContent.
        const auto *bar = qobject_cast<SnackBarContent *>(host->currentQueuedMessage());
        return bar ? bar->text() : QString();
    }
    SessionNotifier &session() { return container->notifier(sessionNotifierProvider); }
    bool signedIn() { return container->read(sessionNotifierProvider).authData.has_value(); }

    Server server;
    QTemporaryDir dir;
    // Relies on dir being declared, and so constructed, before this line, since the file lies
    // inside it.
    std::shared_ptr<PreferencesStore> preferences = PreferencesStore::open(dir.filePath(QStringLiteral("prefs.json")));
    std::shared_ptr<InMemorySecureStore> secure = std::make_shared<InMemorySecureStore>();
    std::shared_ptr<state::FakeClock> clock = std::make_shared<state::FakeClock>();
    // Declared before window, so it is destroyed after it: the navigator, a child of window, still
    // refers to the container while it is deleted.
    std::unique_ptr<state::Container> container;
    QWidget window;
    Navigator *navigator = nullptr;
    SnackBarHost *host = nullptr;
    // Filled by the stub route builders in open, route name to whether the session was signed in.
    std::map<QString, bool> signedInWhenBuilt;
};

} // namespace profile_editing_test

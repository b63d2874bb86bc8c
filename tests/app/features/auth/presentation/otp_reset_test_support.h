#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <nlohmann/json.hpp>

#include "support/wait_until.h"
#include "core/providers/api_providers.h"
#include "core/providers/storage_providers.h"
#include "core/routes/navigator.h"
#include "core/routes/route_table.h"
#include "core/routes/snack_bar_host.h"
#include "core/services/in_memory_secure_store.h"
#include "core/services/preferences_store.h"
#include "core/widgets/app_text_form_field.h"
#include "core/widgets/snack_bar_content.h"
#include "generated/l10n/app_localizations.h"
#include "state/clock_provider.h"
#include "state/container.h"
#include "support/fixture_server.h"
#include "support/navigation_test_support.h"
#include "support/api_test_support.h"

namespace otp_reset_test {

using Json = nlohmann::ordered_json;
using norvelanta::fixture::Reply;
using norvelanta::fixture::Server;

// Keeps the event loop turning until `done` holds or the time is up.
using norvelanta::test::waitUntil;

// The body of the index-th request as JSON.
inline Json bodyOf(const Server &server, std::size_t index) {
    return Json::parse(server.requests().at(index).body);
}

// A window as the root widget builds it (the navigator and the snack-bar host
// above it), on the real route table for this flow's pages and labels for
// the pages around it, with the real account repository talking to a
// loopback server, and a fake clock.
class FlowWindowTest : public ::testing::Test {
protected:
    FlowWindowTest() {
        AppLocalizations::load(QStringLiteral("en"));
        container = std::make_unique<state::Container>(std::vector<state::Override>{
            baseUrlProvider.overrideWithValue(QString::fromStdString(server.baseUrl())),
            httpClientSettingsProvider.overrideWithValue(api_test::Harness::patient()),
            preferencesStoreProvider.overrideWithValue(
                PreferencesStore::open(dir.filePath(QStringLiteral("preferences.json")))),
            secureStoreProvider.overrideWithValue(std::make_shared<InMemorySecureStore>()),
            state::clockProvider.overrideWithValue(clock),
        });
        window.resize(420, 760);
    }

    // Shows `initial` (with its argument) alone on the stack, opening the
    // window at first use.
    void open(const QString &initial, std::any argument = {}) {
        if (navigator == nullptr) {
            std::vector<AppRoute> routes;
            for (AppRoute &route : appRoutes()) {
                for (const char *name :
                     {"/forgetPassword", "/otp", "/create_new_password", "/password_updated_successfully"})
                    if (route.name == QLatin1String(name)) routes.push_back(route);
            }
            for (const char *name : {"/sign_in", "/account_created_successfully"})
                routes.push_back(labelRoute(QString::fromLatin1(name)));
            navigator = new Navigator(*container, std::move(routes), QStringLiteral("/sign_in"), &window);
            navigator->resize(window.size());
            host = new SnackBarHost(&window, clock);
            window.show();
        }
        navigator->go(initial, std::move(argument));
        settle();
    }

    void settle() {
        navigator->finishTransitions();
        flushDeletes();
    }

    template <class Screen> Screen *top() const { return qobject_cast<Screen *>(navigator->currentPage()); }

    // Waits for the page on top to be named `name` (any loading dialog gone).
    bool waitForPage(const QString &name) {
        const bool ok = waitUntil([&] { return navigator->currentName() == name; });
        settle();
        return ok;
    }

    SnackBarContent *shownSnackBar() const { return qobject_cast<SnackBarContent *>(host->currentQueuedMessage()); }
    bool waitForSnackBar(const QString &text) {
        return waitUntil([&] { return shownSnackBar() != nullptr && shownSnackBar()->text() == text; });
    }
    // Lets the current bar go, as its display time ends.
    void dismissSnackBar() { clock->advance(SnackBarHost::kDefaultDisplayTime); }

    static void click(QWidget *button) { QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center()); }

    Server server;
    QTemporaryDir dir;
    std::shared_ptr<state::FakeClock> clock = std::make_shared<state::FakeClock>();
    std::unique_ptr<state::Container> container;
    // Goes before the container its pages read.
    QWidget window;
    Navigator *navigator = nullptr;
    SnackBarHost *host = nullptr;
};

// Types into `field` as a person does, after emptying it.
inline void typeInto(AppTextFormField *field, const QString &text) {
    field->lineEdit()->setFocus();
    field->lineEdit()->selectAll();
    QTest::keyClick(field->lineEdit(), Qt::Key_Backspace);
    QTest::keyClicks(field->lineEdit(), text);
}

// The password reset: the forgotten-password and new-password screens.
class PasswordResetTest : public FlowWindowTest {};

} // namespace otp_reset_test

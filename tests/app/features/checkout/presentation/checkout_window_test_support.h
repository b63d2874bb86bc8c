#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QWidget>

#include "core/routes/navigator.h"
#include "core/routes/snack_bar_host.h"
#include "core/widgets/snack_bar_content.h"
#include "generated/l10n/app_localizations.h"
#include "state/clock.h"
#include "support/api_test_support.h"
#include "support/fixture_server.h"
#include "support/navigation_test_support.h"

namespace checkout_test {

// Where orders go.
inline const std::string kOrderPath = "/api/v1/payment/checkout";

// A checkout screen's window: the navigator with the screens under test
// (its overlays hold the sheets and loading dialogs), the snack-bar host
// above it, a signed-in session against a test server, and the recording
// router that every navigation by name goes to.
class CheckoutWindowTest : public ::testing::Test {
protected:
    explicit CheckoutWindowTest(std::vector<AppRoute> routes)
    {
        AppLocalizations::load(QStringLiteral("en"));
        h.session().signIn(QStringLiteral("tok-1"));
        routes.push_back(labelRoute(QStringLiteral("/below")));
        window.resize(480, 900);
        navigator = new Navigator(h.container, std::move(routes), QStringLiteral("/below"), &window);
        navigator->resize(window.size());
        host = new SnackBarHost(&window, clock);
        window.show();
    }
    ~CheckoutWindowTest() override
    {
        delete navigator;
        flushDeletes();
        QCoreApplication::processEvents();
    }

    template <class Screen, class Arg> Screen *open(const QString &route, const Arg &argument)
    {
        (void)navigator->push(route, argument);
        navigator->finishTransitions();
        return qobject_cast<Screen *>(navigator->currentPage());
    }
    QString snackBarText() const
    {
        auto *bar = qobject_cast<SnackBarContent *>(host->currentQueuedMessage());
        return bar ? bar->text() : QString();
    }
    void dismissSnackBar()
    {
        if (QWidget *shown = host->currentQueuedMessage())
            host->removeMessage(shown);
    }
    std::size_t requestsTo(const std::string &path) const
    {
        std::size_t n = 0;
        for (const auto &request : server.requests())
            n += request.path == path ? 1 : 0;
        return n;
    }
    norvelanta::test::RecordingRouter &router() { return *h.router; }

    norvelanta::fixture::Server server;
    api_test::Harness h{server};
    std::shared_ptr<state::FakeClock> clock = std::make_shared<state::FakeClock>();
    QWidget window;
    Navigator *navigator = nullptr;
    SnackBarHost *host = nullptr;
};

} // namespace checkout_test

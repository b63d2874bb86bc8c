#pragma once

#include <memory>

#include <gtest/gtest.h>

#include <QWidget>

#include "core/routes/navigator.h"
#include "core/routes/snack_bar_host.h"
#include "core/widgets/snack_bar_content.h"
#include "generated/l10n/app_localizations.h"
#include "state/clock.h"
#include "state/container.h"
#include "support/navigation_test_support.h"

// A window as the root widget builds it: the navigator filling it and the
// snack-bar host above it, timed by a fake clock.
class FeedbackWindowTest : public ::testing::Test {
protected:
    FeedbackWindowTest() {
        AppLocalizations::load(QStringLiteral("en"));
        window.resize(480, 640);
        navigator = new Navigator(container, {labelRoute("/a"), labelRoute("/b")}, QStringLiteral("/a"), &window);
        navigator->resize(window.size());
        host = new SnackBarHost(&window, clock);
        window.show();
    }

    QWidget *screen() const { return navigator->pageAt(0); }
    SnackBarContent *shownSnackBar() const { return qobject_cast<SnackBarContent *>(host->currentQueuedMessage()); }

    std::shared_ptr<state::FakeClock> clock = std::make_shared<state::FakeClock>();
    state::Container container;
    QWidget window;
    Navigator *navigator = nullptr;
    SnackBarHost *host = nullptr;
};

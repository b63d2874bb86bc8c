/*
 * Checks that the maintenance overlay sits over the offline overlay and appears only when the site
 * settings load with the flag set. Each test serves site settings from a fixture server and builds
 * a gc_test::Harness on it. The page is wrapped first in a NetworkConnectivityWrapper, and that
 * wrapper is wrapped in a MaintenanceModeWrapper, so the maintenance screen is the top layer. A
 * refetch is forced by invalidating globalConfigNotifierProvider in the harness container and
 * waiting for it to hold data again.
 */
#include <gtest/gtest.h>

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "core/widgets/app_buttons.h"
#include "features/global_config/presentation/maintenance_mode_screen.h"
#include "features/global_config/presentation/maintenance_mode_wrapper.h"
#include "features/global_config/presentation/network_connectivity_wrapper.h"
#include "features/global_config/presentation/no_internet_screen.h"
#include "features/global_config/presentation/providers/global_config_notifier.h"
#include "overlays_test_support.h"
#include "seed/site_settings.h"

namespace fixture = norvelanta::fixture;
using json = nlohmann::ordered_json;
using overlays_test::isInside;
using overlays_test::Page;
using overlays_test::showWindow;

namespace {

TEST_F(Overlays, MaintenanceCoversEverythingTheOfflineScreenIncluded) {
    server.reply("GET", "/api/v1/site-setting",
                 fixture::Reply::json(json{{"data", norvelanta::demo::siteSettings(true)}}.dump()));
    gc_test::Harness h(server);
    // Starting offline makes the connectivity wrapper build its no-internet screen, so the
    // maintenance overlay has something beneath it to cover.
    h.connectivity->status = false;
    Page page;
    auto *connectivity = new NetworkConnectivityWrapper(h.container, page.widget);
    MaintenanceModeWrapper maintenance(h.container, connectivity);
    showWindow(maintenance);
    ASSERT_TRUE(QTest::qWaitFor([&] { return maintenance.maintenanceShown(); }, 30000));
    ASSERT_NE(connectivity->noInternetScreen(), nullptr);

    auto *screen = qobject_cast<MaintenanceModeScreen *>(maintenance.overlay());
    ASSERT_NE(screen, nullptr);
    AppFilledButton *retry = connectivity->noInternetScreen()->retryButton();
    // The retry button's centre in the maintenance wrapper's coordinates; childAt there must land
    // inside the maintenance screen, which proves that screen is on top.
    const QPoint centre = retry->mapTo(&maintenance, retry->rect().center());
    EXPECT_TRUE(isInside(maintenance.childAt(centre), screen));
    // A click that reached the covered retry would raise the check count, so an unchanged count
    // shows the click went nowhere.
    const int checks = h.connectivity->checks;
    QTest::mouseClick(retry, Qt::LeftButton);
    EXPECT_EQ(h.connectivity->checks, checks);
    EXPECT_FALSE(retry->isEnabled());

    // Fetched anew with the switch off, the app is reachable again.
    server.reply("GET", "/api/v1/site-setting",
                 fixture::Reply::json(json{{"data", norvelanta::demo::siteSettings(false)}}.dump()));
    // Invalidating drops the cached result, so the notifier fetches again and gets the reply just
    // registered; that fetch is the second request counted at the end.
    h.container.invalidate(globalConfigNotifierProvider);
    ASSERT_TRUE(QTest::qWaitFor([&] { return h.container.read(globalConfigNotifierProvider).isData(); }, 30000));
    EXPECT_FALSE(maintenance.maintenanceShown());
    // With the maintenance screen gone the offline screen's retry works again, although the
    // connectivity status is still offline.
    EXPECT_TRUE(retry->isEnabled());
    EXPECT_EQ(server.requestCount(), 2u);
}

TEST_F(Overlays, MaintenanceOnlyForALoadedTrueFlag) {
    json absent = norvelanta::demo::siteSettings(false);
    absent.erase("maintenance_mode");
    json missingEmail = norvelanta::demo::siteSettings(true);
    missingEmail.erase("email");
    // A payload without the maintenance_mode key loads with no true flag, and one with the flag
    // true but no email fails to load; neither may show the overlay.
    for (const json &data : {absent, missingEmail}) {
        // Each payload gets its own server and harness, so no reply or cached result carries over
        // between iterations.
        fixture::Server local;
        local.reply("GET", "/api/v1/site-setting", fixture::Reply::json(json{{"data", data}}.dump()));
        gc_test::Harness h(local);
        MaintenanceModeWrapper maintenance(h.container, new QWidget);
        EXPECT_FALSE(maintenance.maintenanceShown()); // loading
        ASSERT_TRUE(QTest::qWaitFor([&] { return !h.container.read(globalConfigNotifierProvider).isLoading(); }, 30000));
        EXPECT_FALSE(maintenance.maintenanceShown());
    }
}

} // namespace

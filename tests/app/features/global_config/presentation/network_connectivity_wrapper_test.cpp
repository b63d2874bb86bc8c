#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include "core/widgets/app_buttons.h"
#include "features/global_config/presentation/maintenance_mode_screen.h"
#include "features/global_config/presentation/maintenance_mode_wrapper.h"
#include "features/global_config/presentation/network_connectivity_wrapper.h"
#include "features/global_config/presentation/no_internet_screen.h"
#include "features/global_config/presentation/providers/global_config_notifier.h"
#include "generated/l10n/app_localizations.h"
#include "global_config_test_support.h"
#include "seed/site_settings.h"

namespace fixture = norvelanta::fixture;
using json = nlohmann::ordered_json;

namespace {

// A page with a button and a text field, standing for whatever the
// navigator shows.
struct Page {
    QWidget *widget = new QWidget;
    QPushButton *button = new QPushButton(QStringLiteral("below"));
    QLineEdit *field = new QLineEdit;
    Page() {
        auto *layout = new QVBoxLayout(widget);
        layout->addWidget(button);
        layout->addWidget(field);
    }
};

bool isInside(const QWidget *widget, const QWidget *ancestor) {
    for (; widget != nullptr; widget = widget->parentWidget())
        if (widget == ancestor) return true;
    return false;
}

void showWindow(QWidget &window) {
    window.resize(800, 600);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
}

class Overlays : public ::testing::Test {
protected:
    void SetUp() override { AppLocalizations::load(QStringLiteral("en")); }
    fixture::Server server;
};

TEST_F(Overlays, ConnectivityFollowsTheStatusAndTheBrowseOfflineChoice) {
    enum class Step { retry, browse, offline, online };
    struct Row {
        Step step;
        bool shown;
        bool browsing;
    };
    const Row rows[] = {
        {Step::retry, true, false},   // still offline
        {Step::browse, false, true},  // the downloads are pushed
        {Step::offline, false, true}, // browsing: no overlay
        {Step::online, false, false}, // a connected status clears the choice
        {Step::offline, true, false}, // so the next loss shows it again
        {Step::online, false, false}, // and it goes without a tap
    };
    gc_test::Harness h(server);
    h.connectivity->status = false;
    Page page;
    NetworkConnectivityWrapper wrapper(h.container, page.widget);
    showWindow(wrapper);
    ASSERT_TRUE(QTest::qWaitFor([&] { return wrapper.noInternetScreen() != nullptr; }, 2000));
    EXPECT_EQ(h.connectivity->checks, 1);

    int row = 0;
    for (const Row &r : rows) {
        SCOPED_TRACE(row++);
        switch (r.step) {
        case Step::retry:
            QTest::mouseClick(wrapper.noInternetScreen()->retryButton(), Qt::LeftButton);
            break;
        case Step::browse:
            QTest::mouseClick(wrapper.noInternetScreen()->browseOfflineButton(), Qt::LeftButton);
            break;
        case Step::offline:
            h.connectivity->change(false);
            break;
        case Step::online:
            h.connectivity->change(true);
            break;
        }
        QCoreApplication::processEvents();
        EXPECT_EQ(wrapper.noInternetScreen() != nullptr, r.shown);
        EXPECT_EQ(wrapper.browsingOffline(), r.browsing);
        EXPECT_EQ(page.widget->isEnabled(), !r.shown);
    }
    EXPECT_EQ(h.connectivity->checks, 2);
    EXPECT_EQ(h.router->pushed, std::vector<QString>{QStringLiteral("/downloads")});
}

TEST_F(Overlays, ACoveredPageCannotBeReachedByMouseOrKeyboard) {
    gc_test::Harness h(server);
    Page page;
    NetworkConnectivityWrapper wrapper(h.container, page.widget);
    showWindow(wrapper);
    QSignalSpy clicks(page.button, &QPushButton::clicked);
    page.button->setFocus();
    ASSERT_TRUE(page.button->hasFocus());

    h.connectivity->change(false);
    ASSERT_NE(wrapper.noInternetScreen(), nullptr);
    EXPECT_FALSE(isInside(QApplication::focusWidget(), page.widget));

    const QPoint centre = page.button->mapTo(&wrapper, page.button->rect().center());
    EXPECT_TRUE(isInside(wrapper.childAt(centre), wrapper.noInternetScreen()));
    QTest::mouseClick(page.button, Qt::LeftButton);
    QTest::keyClick(page.field, Qt::Key_A);
    for (int i = 0; i < 6; ++i) {
        QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : &wrapper;
        QTest::keyClick(target, Qt::Key_Tab);
        EXPECT_FALSE(isInside(QApplication::focusWidget(), page.widget)) << i;
    }
    EXPECT_EQ(clicks.count(), 0);
    EXPECT_TRUE(page.field->text().isEmpty());

    // Uncovered, the same page works again.
    h.connectivity->change(true);
    QTest::mouseClick(page.button, Qt::LeftButton);
    EXPECT_EQ(clicks.count(), 1);
}

TEST_F(Overlays, MaintenanceCoversEverythingTheOfflineScreenIncluded) {
    server.reply("GET", "/api/v1/site-setting",
                 fixture::Reply::json(json{{"data", norvelanta::demo::siteSettings(true)}}.dump()));
    gc_test::Harness h(server);
    h.connectivity->status = false;
    Page page;
    auto *connectivity = new NetworkConnectivityWrapper(h.container, page.widget);
    MaintenanceModeWrapper maintenance(h.container, connectivity);
    showWindow(maintenance);
    ASSERT_TRUE(QTest::qWaitFor([&] { return maintenance.maintenanceShown(); }, 5000));
    ASSERT_NE(connectivity->noInternetScreen(), nullptr);

    auto *screen = qobject_cast<MaintenanceModeScreen *>(maintenance.overlay());
    ASSERT_NE(screen, nullptr);
    AppFilledButton *retry = connectivity->noInternetScreen()->retryButton();
    const QPoint centre = retry->mapTo(&maintenance, retry->rect().center());
    EXPECT_TRUE(isInside(maintenance.childAt(centre), screen));
    const int checks = h.connectivity->checks;
    QTest::mouseClick(retry, Qt::LeftButton);
    EXPECT_EQ(h.connectivity->checks, checks);
    EXPECT_FALSE(retry->isEnabled());

    // Fetched anew with the switch off, the app is reachable again.
    server.reply("GET", "/api/v1/site-setting",
                 fixture::Reply::json(json{{"data", norvelanta::demo::siteSettings(false)}}.dump()));
    h.container.invalidate(globalConfigNotifierProvider);
    ASSERT_TRUE(QTest::qWaitFor([&] { return h.container.read(globalConfigNotifierProvider).isData(); }, 5000));
    EXPECT_FALSE(maintenance.maintenanceShown());
    EXPECT_TRUE(retry->isEnabled());
    EXPECT_EQ(server.requestCount(), 2u);
}

TEST_F(Overlays, MaintenanceOnlyForALoadedTrueFlag) {
    json absent = norvelanta::demo::siteSettings(false);
    absent.erase("maintenance_mode");
    json missingEmail = norvelanta::demo::siteSettings(true);
    missingEmail.erase("email");
    for (const json &data : {absent, missingEmail}) {
        fixture::Server local;
        local.reply("GET", "/api/v1/site-setting", fixture::Reply::json(json{{"data", data}}.dump()));
        gc_test::Harness h(local);
        MaintenanceModeWrapper maintenance(h.container, new QWidget);
        EXPECT_FALSE(maintenance.maintenanceShown()); // loading
        ASSERT_TRUE(QTest::qWaitFor([&] { return !h.container.read(globalConfigNotifierProvider).isLoading(); }, 5000));
        EXPECT_FALSE(maintenance.maintenanceShown());
    }
}

} // namespace

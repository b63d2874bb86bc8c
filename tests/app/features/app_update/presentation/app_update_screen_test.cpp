/*
 * Tests the app update screen inside a fresh startup container whose store redirect is replaced by
 * a recorder. The fixture's open rebuilds the navigator and container with one /app_update route,
 * which shows the screen as forced or optional. One test checks that Update now sends exactly one
 * store request with empty ids and leaves the screen in place, in both modes. The other checks
 * that only the optional screen has a Remind me later button, which goes to /landing without any
 * store request.
 */
#include <gtest/gtest.h>

#include <QPointer>
#include <QTest>

#include "core/widgets/app_buttons.h"
#include "features/app_update/presentation/app_store_redirect.h"
#include "features/app_update/presentation/app_update_screen.h"
#include "support/startup_test_support.h"

namespace {

using namespace startup_test;

// Records what the screen asks the store for.
class RecordingRedirect : public AppStoreRedirect {
public:
    // Records both ids, then still runs the base redirect, so the screen sees the usual outcome.
    QCoro::Task<void> redirect(QString androidAppId, QString iOSAppId) override {
        calls.push_back({androidAppId, iOSAppId});
        return AppStoreRedirect::redirect(androidAppId, iOSAppId);
    }
    std::vector<std::pair<QString, QString>> calls;
};

class AppUpdateScreenTest : public ::testing::Test, public StartupFixture {
protected:
    void open(bool force) {
        // Both are reset and rebuilt, so a second open in the same test gets a new container
        // carrying the recorder override.
        navigator.reset();
        container.reset();
        makeContainer(false, {appStoreRedirectProvider.overrideWithValue(redirect)});
        AppRoute route{
            QStringLiteral("/app_update"), QStringLiteral("/app_update"),
            [force](state::Container &c, const RouteRequest &) -> QWidget * { return new AppUpdateScreen(c, force); }};
        openNavigator(QStringLiteral("/app_update"), {route});
        navigator->show();
        screen = qobject_cast<AppUpdateScreen *>(navigator->currentPage());
        ASSERT_NE(screen, nullptr);
    }

    // Owned by the fixture and handed to each container through overrideWithValue, so recorded
    // calls survive resets and must be cleared between runs.
    std::shared_ptr<RecordingRedirect> redirect = std::make_shared<RecordingRedirect>();
    // Turns null if the navigator deletes the screen, which the tests check after a click.
    QPointer<AppUpdateScreen> screen;
};

TEST_F(AppUpdateScreenTest, UpdateNowSendsTheStoreRequestAndNothingVisibleHappens) {
    for (bool force : {false, true}) {
        SCOPED_TRACE(force);
        redirect->calls.clear();
        open(force);
        AppFilledButton *updateNow = screen->updateNowButton();
        EXPECT_TRUE(updateNow->isEnabled());
        // The request fails unanswered, as it does on every desktop.
        QTest::mouseClick(updateNow, Qt::LeftButton);
        QCoreApplication::processEvents();
        ASSERT_EQ(redirect->calls.size(), 1u);
        EXPECT_TRUE(redirect->calls[0].first.isEmpty());
        EXPECT_TRUE(redirect->calls[0].second.isEmpty());
        EXPECT_EQ(navigator->currentName(), "/app_update");
        EXPECT_EQ(navigator->pageCount(), 1);
        EXPECT_FALSE(screen.isNull());
    }
}

TEST_F(AppUpdateScreenTest, OnlyAnOptionalUpdateCanBePutOff) {
    open(true);
    EXPECT_EQ(screen->remindMeLaterButton(), nullptr);
    // A forced screen has exactly one AppButtonBase, the update button.
    EXPECT_EQ(screen->findChildren<AppButtonBase *>().size(), 1);

    open(false);
    AppOutlinedButton *later = screen->remindMeLaterButton();
    ASSERT_NE(later, nullptr);
    EXPECT_EQ(later->text(), AppLocalizations::of(QStringLiteral("en")).appUpdateScreenRemindMeLaterButtonLabel());
    QTest::mouseClick(later, Qt::LeftButton);
    EXPECT_EQ(navigator->currentName(), "/landing");
    EXPECT_EQ(navigator->pageCount(), 1);
    EXPECT_TRUE(redirect->calls.empty());
}

} // namespace

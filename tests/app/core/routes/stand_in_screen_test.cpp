#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>

#include "core/providers/storage_providers.h"
#include "core/routes/navigator.h"
#include "core/routes/stand_in_screen.h"
#include "core/services/in_memory_secure_store.h"
#include "core/widgets/app_app_bar.h"
#include "features/profile/presentation/downloads_screen.h"
#include "generated/l10n/app_localizations.h"
#include "state/container.h"
#include "support/navigation_test_support.h"

namespace {

// A window with a navigator over "/home", "/main" and the downloads stand-in.
class StandInScreenTest : public ::testing::Test {
protected:
    StandInScreenTest() {
        AppLocalizations::load(QStringLiteral("en"));
        window.resize(420, 700);
        navigator = new Navigator(container,
                                  {labelRoute(QStringLiteral("/home")), labelRoute(QStringLiteral("/main")),
                                   screenRoute<DownloadsScreen>(QStringLiteral("/downloads"))},
                                  QStringLiteral("/home"), &window);
        navigator->resize(window.size());
        window.show();
        window.activateWindow();
        QApplication::setActiveWindow(&window);
    }

    void settle() {
        navigator->finishTransitions();
        flushDeletes();
        QCoreApplication::processEvents();
    }
    StandInScreen *standIn() const { return qobject_cast<StandInScreen *>(navigator->currentPage()); }
    // Esc where the keyboard is, as a person would press it.
    void pressEscape() {
        QWidget *target = QApplication::focusWidget();
        ASSERT_NE(target, nullptr);
        ASSERT_TRUE(standIn() != nullptr && (target == standIn() || standIn()->isAncestorOf(target)));
        QTest::keyClick(target, Qt::Key_Escape);
        settle();
    }

    QTemporaryDir dir;
    state::Container container{
        {preferencesStoreProvider.overrideWithValue(
             std::shared_ptr<PreferencesStore>(PreferencesStore::open(dir.filePath(QStringLiteral("p.json"))))),
         secureStoreProvider.overrideWithValue(std::make_shared<InMemorySecureStore>())}};
    QWidget window;
    Navigator *navigator = nullptr;
};

TEST_F(StandInScreenTest, EscapeAndTheBackArrowFollowTheBackRule) {
    enum class Way { Escape, Arrow };
    for (Way way : {Way::Escape, Way::Arrow}) {
        SCOPED_TRACE(way == Way::Escape ? "Esc" : "arrow");
        const auto back = [&] {
            if (way == Way::Escape) {
                pressEscape();
            } else {
                QTest::mouseClick(standIn()->appBar()->backIcon(), Qt::LeftButton);
                settle();
            }
        };
        // Pushed: back pops to the page below.
        (void)navigator->push(QStringLiteral("/downloads"));
        settle();
        ASSERT_NE(standIn(), nullptr);
        ASSERT_NE(standIn()->appBar(), nullptr);
        EXPECT_TRUE(standIn()->appBar()->backShown());
        back();
        EXPECT_EQ(navigator->currentName(), QStringLiteral("/home"));
        EXPECT_EQ(navigator->pageCount(), 1);

        // The only page (a link opened it): back goes to "/main".
        navigator->go(QStringLiteral("/downloads"));
        settle();
        ASSERT_NE(standIn(), nullptr);
        EXPECT_TRUE(standIn()->appBar()->backShown());
        back();
        EXPECT_EQ(navigator->currentName(), QStringLiteral("/main"));
        EXPECT_EQ(navigator->pageCount(), 1);
        navigator->go(QStringLiteral("/home"));
        settle();
    }
}

TEST_F(StandInScreenTest, TheCatalogueTitleFollowsTheLanguage) {
    (void)navigator->push(QStringLiteral("/downloads"));
    settle();
    ASSERT_NE(standIn(), nullptr);
    EXPECT_EQ(standIn()->title(), QStringLiteral("Downloads"));
    window.setLocale(QLocale(QLocale::Arabic));
    EXPECT_EQ(standIn()->title(), QStringLiteral("التنزيلات"));
    window.setLocale(QLocale(QLocale::English));
    EXPECT_EQ(standIn()->title(), QStringLiteral("Downloads"));
}

} // namespace

#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>

#include "core/providers/storage_providers.h"
#include "core/routes/navigator.h"
#include "core/routes/stand_in_screen.h"
#include "core/services/in_memory_secure_store.h"
#include "core/widgets/app_app_bar.h"
#include "generated/l10n/app_localizations.h"
#include "state/container.h"
#include "support/navigation_test_support.h"

namespace {

// A screen not built yet, as the downloads screen once was.
class DownloadsStandIn final : public StandInScreen {
public:
    // Passes the localization getter itself rather than a finished text, which is what lets the
    // title change with the locale later.
    explicit DownloadsStandIn(state::Container &container, QWidget *parent = nullptr)
        : StandInScreen(container, &AppLocalizations::downloadsScreenAppBarTitle, QString(), parent) {}
};

// A window with a navigator over "/home", "/main" and a downloads stand-in.
class StandInScreenTest : public ::testing::Test {
protected:
    StandInScreenTest() {
        AppLocalizations::load(QStringLiteral("en"));
        window.resize(420, 700);
        navigator = new Navigator(container,
                                  {labelRoute(QStringLiteral("/home")), labelRoute(QStringLiteral("/main")),
                                   screenRoute<DownloadsStandIn>(QStringLiteral("/downloads"))},
                                  QStringLiteral("/home"), &window);
        navigator->resize(window.size());
        window.show();
        window.activateWindow();
        QApplication::setActiveWindow(&window);
    }

    // Ends animations, then runs pending deletions and events, so the page checked next is the one
    // left on the stack.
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

    // Declared before the container, whose initializer opens its preferences file inside this
    // directory; members are built in declaration order.
    QTemporaryDir dir;
    state::Container container{{preferencesStoreProvider.overrideWithValue(std::shared_ptr<PreferencesStore>(
                                    PreferencesStore::open(dir.filePath(QStringLiteral("p.json"))))),
                                secureStoreProvider.overrideWithValue(std::make_shared<InMemorySecureStore>())}};
    QWidget window;
    Navigator *navigator = nullptr;
};

TEST_F(StandInScreenTest, EscapeAndTheBackArrowFollowTheBackRule) {
    struct Row {
        const char *name;
        bool escape; // else the arrow
        bool pushed; // else the only page, as a link opens it
        const char *after;
    };
    const Row rows[] = {
        {"Esc, pushed: pops", true, true, "/home"},
        {"Esc, only page: main", true, false, "/main"},
        {"arrow, pushed: pops", false, true, "/home"},
        {"arrow, only page: main", false, false, "/main"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        navigator->go(QStringLiteral("/home"));
        if (row.pushed)
            (void)navigator->push(QStringLiteral("/downloads"));
        else
            navigator->go(QStringLiteral("/downloads"));
        settle();
        ASSERT_NE(standIn(), nullptr);
        ASSERT_NE(standIn()->appBar(), nullptr);
        EXPECT_TRUE(standIn()->appBar()->backShown());
        if (row.escape) {
            pressEscape();
        } else {
            QTest::mouseClick(standIn()->appBar()->backIcon(), Qt::LeftButton);
            settle();
        }
        EXPECT_EQ(navigator->currentName(), QString::fromLatin1(row.after));
        EXPECT_EQ(navigator->pageCount(), 1);
    }
}

TEST_F(StandInScreenTest, TheCatalogueTitleFollowsTheLanguage) {
    (void)navigator->push(QStringLiteral("/downloads"));
    settle();
    ASSERT_NE(standIn(), nullptr);
    EXPECT_EQ(standIn()->title(), QStringLiteral("Downloads"));
    // Changing only the window's locale is enough for title() to return the other language's text,
    // with no reload of the localizations and no event processing.
    window.setLocale(QLocale(QLocale::Arabic));
    EXPECT_EQ(standIn()->title(), QStringLiteral("التنزيلات"));
    window.setLocale(QLocale(QLocale::English));
    EXPECT_EQ(standIn()->title(), QStringLiteral("Downloads"));
}

} // namespace

// The loading dialog: an overlay page its handle closes once, and a handle
// whose navigator goes first, or goes with it, reaches nothing of it.
#include <gtest/gtest.h>

#include <memory>

#include <QPointer>

#include "core/routes/navigator.h"
#include "core/utils/state_dialogs.h"
#include "state/container.h"
#include "support/navigation_test_support.h"

namespace {

// A screen that keeps its loading dialog open, as one waiting on its
// notifier does.
class LoadingDialogScreen final : public QWidget {
public:
    explicit LoadingDialogScreen(state::Container &) {}
    LoadingDialogHandle dialog;
};

std::unique_ptr<Navigator> shownLoadingNavigator(state::Container &container) {
    auto navigator = std::make_unique<Navigator>(
        container, std::vector<AppRoute>{screenRoute<LoadingDialogScreen>(QStringLiteral("/a"))}, QStringLiteral("/a"));
    navigator->resize(400, 300);
    navigator->show();
    return navigator;
}

} // namespace

TEST(LoadingDialogTest, TheHandleClosesItsPageOnce) {
    state::Container container;
    std::unique_ptr<Navigator> navigator = shownLoadingNavigator(container);
    LoadingDialogHandle dialog = StateDialogs::showLoadingDialog(navigator->currentPage());
    ASSERT_TRUE(dialog.isOpen());
    EXPECT_EQ(navigator->pageCount(), 2);
    EXPECT_EQ(navigator->currentPage(), dialog.page());

    StateDialogs::hideLoadingDialog(dialog);
    EXPECT_FALSE(dialog.isOpen());
    EXPECT_EQ(navigator->pageCount(), 1);
    // Closed again: the page below stays.
    dialog.close();
    navigator->finishTransitions();
    EXPECT_EQ(navigator->pageCount(), 1);
}

TEST(LoadingDialogTest, AHandleWhoseNavigatorWentFirstDoesNothing) {
    state::Container container;
    std::unique_ptr<Navigator> navigator = shownLoadingNavigator(container);
    LoadingDialogHandle dialog = StateDialogs::showLoadingDialog(navigator->currentPage());
    ASSERT_TRUE(dialog.isOpen());
    navigator.reset();
    EXPECT_FALSE(dialog.isOpen());
    EXPECT_EQ(dialog.page(), nullptr);
    dialog.close();
}

// The screen goes with the navigator's pages, its handle closing its dialog
// on the way: the navigator must still be whole to refuse it (a sanitized
// build reports a call into one whose destructor has finished).
TEST(LoadingDialogTest, AScreenTakenDownWithItsNavigatorReachesNoDeadNavigator) {
    state::Container container;
    std::unique_ptr<Navigator> navigator = shownLoadingNavigator(container);
    auto *screen = navigator->findChild<LoadingDialogScreen *>();
    ASSERT_NE(screen, nullptr);
    screen->dialog = StateDialogs::showLoadingDialog(screen);
    ASSERT_TRUE(screen->dialog.isOpen());
    QPointer<QWidget> dialogPage = screen->dialog.page();
    QPointer<LoadingDialogScreen> held = screen;

    navigator.reset();
    EXPECT_TRUE(held.isNull());
    EXPECT_TRUE(dialogPage.isNull());
}

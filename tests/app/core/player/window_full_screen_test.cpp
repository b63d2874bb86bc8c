#include <gtest/gtest.h>

#include <memory>

#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include "core/player/window_full_screen.h"

namespace {

// A video screen's full screen is its window's: ended, or left behind by a
// screen that goes, the window returns to the state it had; a window that
// was closed in full screen stays closed.
TEST(WindowFullScreenTest, TheWindowGoesBackToItsFormerStateUnlessItWasClosed) {
    enum class End { set, screenGoes, windowClosesThenScreenGoes };
    const struct {
        const char *what;
        bool maximised;
        End end;
        Qt::WindowStates after;
        bool visibleAfter;
    } cases[] = {
        {"left by the screen", false, End::set, Qt::WindowNoState, true},
        {"left by the screen, maximised before", true, End::set, Qt::WindowMaximized, true},
        {"the screen closed in full screen", false, End::screenGoes, Qt::WindowNoState, true},
        {"the screen closed, maximised before", true, End::screenGoes, Qt::WindowMaximized, true},
        {"the window closed in full screen", false, End::windowClosesThenScreenGoes, Qt::WindowFullScreen, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QWidget window;
        auto *screen = new QWidget;
        (new QVBoxLayout(&window))->addWidget(screen);
        window.resize(320, 240);
        if (c.maximised)
            window.showMaximized();
        else
            window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        auto *fullScreen = new WindowFullScreen(screen);
        int changed = 0;
        QObject::connect(fullScreen, &WindowFullScreen::changed, [&changed] { ++changed; });

        fullScreen->set(true);
        ASSERT_TRUE(fullScreen->active());
        ASSERT_TRUE(window.windowState().testFlag(Qt::WindowFullScreen));
        switch (c.end) {
        case End::set:
            fullScreen->set(false);
            EXPECT_FALSE(fullScreen->active());
            break;
        case End::screenGoes:
            delete screen;
            break;
        case End::windowClosesThenScreenGoes:
            window.close();
            ASSERT_FALSE(window.isVisible());
            // Its screen's part goes first, as the screen starts to go.
            delete fullScreen;
            break;
        }
        QCoreApplication::processEvents();
        EXPECT_EQ(window.isVisible(), c.visibleAfter);
        EXPECT_EQ(window.windowState() & ~Qt::WindowActive, c.after);
        // Ended by its own screen: nothing to tell.
        EXPECT_EQ(changed, 0);
    }
}

} // namespace

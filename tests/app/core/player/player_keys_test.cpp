#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include "core/player/player_keys.h"

namespace {

// A held key as the window system sends it: a press, repeats, a release.
void holdPlayerKey(QWidget &window, Qt::Key key, int repeats) {
    qt_handleKeyEvent(window.windowHandle(), QEvent::KeyPress, key, Qt::NoModifier);
    for (int repeat = 0; repeat < repeats; ++repeat)
        qt_handleKeyEvent(window.windowHandle(), QEvent::KeyPress, key, Qt::NoModifier, QString(), true);
    qt_handleKeyEvent(window.windowHandle(), QEvent::KeyRelease, key, Qt::NoModifier);
    QCoreApplication::processEvents();
}

// Holding Up or Down keeps changing the volume, Left or Right keeps
// jumping; play-pause, mute and full screen happen once per press however
// long the key is held.
TEST(PlayerKeysTest, AHeldArrowRepeatsAndAHeldToggleActsOnce) {
    QWidget window;
    auto *screen = new QWidget;
    (new QVBoxLayout(&window))->addWidget(screen);
    std::vector<int> handled;
    new PlayerKeys(
        screen,
        [&handled](int key) {
            handled.push_back(key);
            return true;
        },
        [] { return false; });
    window.resize(320, 240);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    ASSERT_TRUE(screen->hasFocus());

    const struct {
        Qt::Key key;
        long times;
    } cases[] = {
        {Qt::Key_Up, 4}, {Qt::Key_Down, 4}, {Qt::Key_Left, 4}, {Qt::Key_Right, 4},
        {Qt::Key_Space, 1}, {Qt::Key_K, 1}, {Qt::Key_M, 1}, {Qt::Key_F, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QKeySequence(c.key).toString().toStdString());
        handled.clear();
        holdPlayerKey(window, c.key, 3);
        EXPECT_EQ(std::count(handled.begin(), handled.end(), int(c.key)), c.times);
        EXPECT_EQ(long(handled.size()), c.times);
    }
}

} // namespace

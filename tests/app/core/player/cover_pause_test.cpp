#include <gtest/gtest.h>

#include <vector>

#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include "core/player/cover_pause.h"
#include "fake_playback.h"

namespace {

// A video screen alone in its window, watched by a CoverPause.
class CoverPauseTest : public ::testing::Test {
protected:
    void SetUp() override {
        screen = new QWidget;
        (new QVBoxLayout(&window))->addWidget(screen);
        window.resize(320, 240);
        cover = new CoverPause(screen, [this] { return &player; }, [this](bool covered) { changes.push_back(covered); });
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        changes.clear();
    }

    // The player and the record outlive the window, whose going hides the
    // screen once more.
    FakePlayback player;
    std::vector<bool> changes;
    QWidget window;
    QWidget *screen = nullptr;
    CoverPause *cover = nullptr;
};

// Minimising the window hides the screen as the window system does: that
// is not a page over it, so the lesson plays on (and counts). A page pushed
// over the screen hides it as the navigator does: it pauses, and plays on
// when the screen shows again.
TEST_F(CoverPauseTest, AMinimisedWindowPlaysOnAndACoveringPagePauses) {
    player.play();
    const int plays = player.plays;

    window.showMinimized();
    QCoreApplication::processEvents();
    ASSERT_TRUE(window.isMinimized());
    EXPECT_FALSE(cover->covered());
    EXPECT_TRUE(player.playing());
    EXPECT_EQ(player.pauses, 0);
    EXPECT_TRUE(changes.empty());
    window.showNormal();
    QCoreApplication::processEvents();
    EXPECT_FALSE(cover->covered());
    EXPECT_TRUE(player.playing());
    EXPECT_EQ(player.plays, plays);

    screen->hide();
    EXPECT_TRUE(cover->covered());
    EXPECT_FALSE(player.playing());
    EXPECT_EQ(changes, std::vector<bool>{true});
    screen->show();
    EXPECT_FALSE(cover->covered());
    EXPECT_TRUE(player.playing());
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
}

// A source that finished opening while another page covers the player
// waits for the screen to show before it plays: nobody watches it before.
TEST_F(CoverPauseTest, ASourceOpenedUnderAnotherPagePlaysOnlyOnceTheScreenShows) {
    screen->hide();
    ASSERT_TRUE(cover->covered());
    cover->play();
    EXPECT_EQ(player.plays, 0);
    EXPECT_FALSE(player.playing());

    screen->show();
    EXPECT_EQ(player.plays, 1);
    EXPECT_TRUE(player.playing());

    // Uncovered, it plays at once.
    player.pause();
    cover->play();
    EXPECT_EQ(player.plays, 2);
    EXPECT_TRUE(player.playing());
}

} // namespace

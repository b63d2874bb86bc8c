/*
 * Checks FloatingWatermark, which lays a text mark over a child widget. The mark takes no mouse
 * input or focus, so clicks and tabbing reach the child. Each tick of its timer picks a new target
 * inside the room the text leaves and glides there, resizes do not move it, and destroying it ends
 * its timer. The fixture overrides clockProvider in the container with a FakeClock, so time, ticks
 * and glides advance only when a test calls advance().
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include <QApplication>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "core/design_system/app_theme.h"
#include "core/widgets/floating_watermark.h"
#include "state/clock_provider.h"
#include "state/container.h"

namespace {

using namespace std::chrono_literals;

// Positions are computed in floating point: equal within a millionth of a pixel.
constexpr qreal kTolerance = 1e-6;

::testing::AssertionResult near(const QPointF &actual, const QPointF &expected) {
    if (std::abs(actual.x() - expected.x()) <= kTolerance && std::abs(actual.y() - expected.y()) <= kTolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x() << ", " << actual.y() << ") is not (" << expected.x()
                                         << ", " << expected.y() << ")";
}

class FloatingWatermarkTest : public ::testing::Test {
protected:
    void SetUp() override { AppTheme::apply(*qobject_cast<QApplication *>(QCoreApplication::instance())); }

    std::shared_ptr<state::FakeClock> clock = std::make_shared<state::FakeClock>();
    // Calling activeTimers() on this same clock lets the last test see what the watermark left
    // scheduled.
    state::Container container{{state::clockProvider.overrideWithValue(std::static_pointer_cast<state::Clock>(clock))}};
};

TEST_F(FloatingWatermarkTest, NeverTakesInputAndClicksReachTheChild) {
    auto *button = new QPushButton("Play");
    FloatingWatermark watermark(container, "someone@example.com", button, 10s);
    watermark.resize(320, 180);
    watermark.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&watermark));
    QWidget *mark = watermark.mark();
    EXPECT_TRUE(mark->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_EQ(mark->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(button->geometry(), watermark.rect());

    QSignalSpy clicked(button, &QPushButton::clicked);
    const QPoint onMark = mark->geometry().center();
    // childAt passes over widgets that are transparent for mouse events, so the button is found
    // under the mark's centre.
    EXPECT_EQ(watermark.childAt(onMark), button);
    // Through the window, as a real click arrives.
    QTest::mouseClick(watermark.windowHandle(), Qt::LeftButton, {}, onMark);
    EXPECT_EQ(clicked.count(), 1);

    // Tabbing never lands on the mark.
    button->setFocus();
    for (int i = 0; i < 3; ++i) {
        // If a Tab leaves the focus nowhere, the next press goes to the button, so each of the
        // three presses is still sent.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : button, Qt::Key_Tab);
        EXPECT_NE(QApplication::focusWidget(), mark);
    }
}

TEST_F(FloatingWatermarkTest, EveryTickPicksAPlaceInsideTheRoomAndGlidesThere) {
    struct Case {
        QSize size;
        QString text;
        qreal horizontalRoom; // W - 8 * characters, at least 0
        qreal verticalRoom;   // H - 30, at least 0
    } cases[] = {
        {{320, 180}, "a@b.cd", 320 - 48, 150},
        {{300, 20}, "someone@example.com", 300 - 8 * 19, 0},       // too low: top stays 0
        {{100, 200}, "a.rather.long.address@example.com", 0, 170}, // too wide: left stays 0
    };
    // For 300x20, 20 − 30 is below 0 and clamps to 0, so the top must stay 0; 19 characters take
    // 152 of the 300, leaving 148 across.
    for (const auto &c : cases) {
        FloatingWatermark watermark(container, c.text, new QWidget, 10s);
        watermark.resize(c.size);
        watermark.show();
        // The first place shows at once.
        ASSERT_TRUE(watermark.placed());
        EXPECT_FALSE(watermark.gliding());
        EXPECT_TRUE(near(watermark.currentPosition(), watermark.position()));
        QPointF previous = watermark.position();
        int moves = 0;
        // More than 140 of these 150 ticks must move, so at most 9 may land where the last one
        // did.
        for (int tick = 0; tick < 150; ++tick) {
            // To the next tick: every 10 s, the last 2 s spent gliding below.
            clock->advance(tick == 0 ? 10s : 8s);
            const QPointF target = watermark.position();
            EXPECT_GE(target.x(), 0);
            EXPECT_GE(target.y(), 0);
            if (c.horizontalRoom == 0)
                EXPECT_EQ(target.x(), 0);
            else
                EXPECT_LT(target.x(), c.horizontalRoom);
            if (c.verticalRoom == 0)
                EXPECT_EQ(target.y(), 0);
            else
                EXPECT_LT(target.y(), c.verticalRoom);
            const bool moved = !near(target, previous);
            moves += moved;
            // This is checked on tick 0 only, and only if that tick moved: 1 s into the 2 s glide
            // the mark must be at neither end.
            if (moved && tick == 0) {
                // Part way through the glide it is neither here nor there.
                ASSERT_TRUE(watermark.gliding());
                clock->advance(1s);
                EXPECT_FALSE(near(watermark.currentPosition(), previous));
                EXPECT_FALSE(near(watermark.currentPosition(), target));
                clock->advance(1s);
            } else {
                // Otherwise the whole 2 s glide passes at once.
                clock->advance(2s);
            }
            EXPECT_FALSE(watermark.gliding());
            EXPECT_TRUE(near(watermark.currentPosition(), target));
            previous = target;
        }
        EXPECT_GT(moves, 140) << c.text.toStdString(); // a new place every tick
    }
}

TEST_F(FloatingWatermarkTest, OnlyTicksMoveItAndItsTimerDiesWithIt) {
    auto watermark = std::make_unique<FloatingWatermark>(container, "x@y.z", new QWidget, 10s);
    watermark->resize(320, 180);
    watermark->show();
    const QPointF first = watermark->position();
    clock->advance(9s);
    // At 9 s, a second before the first tick, a resize and a repaint must leave the target where
    // it was.
    watermark->resize(330, 190); // the parent laid it out again
    watermark->update();
    QCoreApplication::processEvents();
    EXPECT_TRUE(near(watermark->position(), first));
    // The tenth second reaches the first tick, and that tick moves the mark.
    clock->advance(1s);
    EXPECT_FALSE(near(watermark->position(), first));
    EXPECT_GT(clock->activeTimers(), 0);
    watermark.reset();
    EXPECT_EQ(clock->activeTimers(), 0);
    clock->advance(30s); // nothing left to fire
}

} // namespace

/*
 * Exercises Navigator's page stack: push, pop, go and pushReplacement change the stack at once,
 * and each push's tracked outcome is completed with the popped value, or with no value when go, a
 * replacement or the navigator's destruction drops the page. New pages fade in through an opacity
 * effect that finishTransitions ends at once or a fake clock drives. Popped pages are hidden at
 * once without a fade and deleted later. Overlays are pages on the same stack: they block clicks
 * to the page below and close on pop, or on a barrier click or Esc only when dismissible. The
 * container's AppRouter drives the same navigator.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPointer>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QTest>

#include "core/routes/app_router.h"
#include "core/routes/navigator.h"
#include "core/routes/overlay_page.h"
#include "state/clock_animation_driver.h"
#include "state/container.h"
#include "support/navigation_test_support.h"

namespace {

// Three label routes starting on "/a", so each test begins with a stack of one page.
class NavigatorTest : public ::testing::Test {
protected:
    NavigatorTest()
        : navigator(container, {labelRoute("/a"), labelRoute("/b"), labelRoute("/c")}, QStringLiteral("/a")) {
        navigator.resize(400, 300);
        // Shown so that isVisible and childAt reflect what the navigator actually displays.
        navigator.show();
    }

    // Returns the first running QPropertyAnimation among the navigator's descendants, or nullptr;
    // the tests use it to tell whether a page fade is still under way.
    QPropertyAnimation *runningFade() const {
        for (auto *animation : navigator.findChildren<QPropertyAnimation *>())
            if (animation->state() == QAbstractAnimation::Running) return animation;
        return nullptr;
    }

    state::Container container;
    Navigator navigator;
};

TEST_F(NavigatorTest, PushFadesInAndCompletesWithThePoppedValue) {
    QWidget *first = navigator.currentPage();
    // track keeps the push's outcome so its done flag and value can be checked after the later
    // pop.
    auto outcome = track(navigator.push(QStringLiteral("/b")));

    // The stack is final at once; the fade runs after.
    EXPECT_EQ(navigator.currentName(), "/b");
    EXPECT_EQ(navigator.pageCount(), 2);
    EXPECT_TRUE(navigator.canPop());
    QWidget *second = navigator.currentPage();
    // Found by its state: right after a push the page's fade is the animation that is running.
    QPropertyAnimation *fade = runningFade();
    ASSERT_NE(fade, nullptr);
    EXPECT_EQ(fade->duration(), 200);
    EXPECT_EQ(fade->targetObject(), second->graphicsEffect());
    EXPECT_DOUBLE_EQ(fade->endValue().toDouble(), 1.0);
    // The page below shows through while the new one fades in.
    EXPECT_TRUE(first->isVisible());

    // Ending the fade removes the effect and hides the covered page, which no longer needs to show
    // through.
    navigator.finishTransitions();
    EXPECT_EQ(second->graphicsEffect(), nullptr);
    EXPECT_FALSE(first->isVisible());
    EXPECT_FALSE(outcome->done);

    // A QPointer turns null when the widget is deleted, which shows when the deferred deletion
    // happens.
    QPointer<QWidget> popped = second;
    // The value handed to pop becomes the outcome's std::any, hence the any_cast to int below.
    navigator.pop(42);
    ASSERT_TRUE(outcome->done);
    EXPECT_EQ(std::any_cast<int>(outcome->value), 42);
    EXPECT_EQ(navigator.currentPage(), first);
    EXPECT_TRUE(first->isVisible());
    // The closing page is gone at once, nothing fading over the uncovered one.
    EXPECT_EQ(runningFade(), nullptr);
    EXPECT_EQ(first->graphicsEffect(), nullptr);
    ASSERT_FALSE(popped.isNull());
    EXPECT_FALSE(popped->isVisible());

    // The popped page is destroyed only once pending deferred deletes are processed.
    flushDeletes();
    EXPECT_TRUE(popped.isNull());
}

// A back press shows its effect in the frame that follows it: on a clock
// that never moves, the page below is what the navigator draws, for a page
// and for a dialog alike.
TEST_F(NavigatorTest, APoppedPageLeavesTheScreenWithoutWaitingForTime) {
    auto clock = std::make_shared<state::FakeClock>();
    // Animations now follow the fake clock, which the test never advances, so anything waiting on
    // time would stay unfinished.
    state::ClockAnimationDriver animations(clock);
    (void)navigator.push(QStringLiteral("/b"));
    navigator.finishTransitions();
    QWidget *below = navigator.currentPage();
    (void)navigator.pushOverlay(new QLabel(QStringLiteral("dialog")), OverlayOptions{});
    navigator.finishTransitions();
    // Step 0 pops the overlay back to the page below; step 1 pops that page back to the first one
    // at index 0.
    for (int step = 0; step < 2; ++step) {
        SCOPED_TRACE(step);
        QPointer<QWidget> closing = navigator.currentPage();
        navigator.pop();
        // Any animation the pop started is put on the fake clock, so a fade that waited for time
        // would still be seen running.
        state::ClockAnimationDriver::takeInStartedAnimations();
        EXPECT_EQ(runningFade(), nullptr);
        ASSERT_FALSE(closing.isNull());
        EXPECT_FALSE(closing->isVisible());
        QWidget *top = navigator.currentPage();
        EXPECT_TRUE(top->isVisible());
        EXPECT_EQ(top->graphicsEffect(), nullptr);
        // What shows at the navigator's centre is the page now on top.
        QWidget *shown = navigator.childAt(navigator.rect().center());
        // childAt may return a widget inside the page, so an ancestor check is enough.
        EXPECT_TRUE(shown == top || top->isAncestorOf(shown));
        EXPECT_EQ(top, step == 0 ? below : navigator.pageAt(0));
    }
}

TEST_F(NavigatorTest, TheFadeRunsOnItsOwnForItsDuration) {
    auto clock = std::make_shared<state::FakeClock>();
    state::ClockAnimationDriver animations(clock);
    (void)navigator.push(QStringLiteral("/b"));
    QWidget *page = navigator.currentPage();
    ASSERT_NE(page->graphicsEffect(), nullptr);
    // The push's fade is moved onto the fake clock before time advances; without this the clock
    // would not drive it.
    state::ClockAnimationDriver::takeInStartedAnimations();
    // 190 ms of the 200 ms fade: the effect must still be there; 20 ms more passes the end and
    // removes it.
    clock->advance(std::chrono::milliseconds(190));
    EXPECT_NE(page->graphicsEffect(), nullptr) << "still fading";
    clock->advance(std::chrono::milliseconds(20));
    EXPECT_EQ(page->graphicsEffect(), nullptr);
}

// go drops every pushed page, completing each waiting outcome, here those of "/b" and "/c", with
// no value.
TEST_F(NavigatorTest, GoReplacesTheStackAndEndsWaitingPushesEmpty) {
    auto outcomeB = track(navigator.push(QStringLiteral("/b")));
    auto outcomeC = track(navigator.push(QStringLiteral("/c")));
    QPointer<QWidget> b = navigator.pageAt(1);

    navigator.go(QStringLiteral("/a"), QStringLiteral("ignored"));
    EXPECT_EQ(navigator.pageCount(), 1);
    EXPECT_EQ(navigator.currentName(), "/a");
    EXPECT_FALSE(navigator.canPop());
    ASSERT_TRUE(outcomeB->done);
    ASSERT_TRUE(outcomeC->done);
    EXPECT_FALSE(outcomeB->value.has_value());
    EXPECT_FALSE(outcomeC->value.has_value());

    navigator.finishTransitions();
    flushDeletes();
    // The dropped pages are deleted only after transitions end and deferred deletes run.
    EXPECT_TRUE(b.isNull());
}

TEST_F(NavigatorTest, PushReplacementSwapsOnlyTheTop) {
    auto outcome = track(navigator.push(QStringLiteral("/b")));
    // Only the top page is swapped: "/a" stays at index 0, and the outcome of the replaced "/b"
    // push completes empty.
    navigator.pushReplacement(QStringLiteral("/c"));
    EXPECT_EQ(navigator.pageCount(), 2);
    EXPECT_EQ(navigator.currentName(), "/c");
    EXPECT_EQ(navigator.pageAt(0)->objectName(), "/a");
    ASSERT_TRUE(outcome->done);
    EXPECT_FALSE(outcome->value.has_value());
}

TEST_F(NavigatorTest, PopOnTheLastPageDoesNothing) {
    QWidget *only = navigator.currentPage();
    // A value given to pop on a single-page stack is ignored: the page and the count of 1 stay.
    navigator.pop(true);
    EXPECT_EQ(navigator.pageCount(), 1);
    EXPECT_EQ(navigator.currentPage(), only);
}

TEST_F(NavigatorTest, AWaitingPushEndsEmptyWhenTheNavigatorGoes) {
    // A second navigator on the fixture's container, so deleting it shows what the provided router
    // does afterwards.
    auto *own = new Navigator(container, {labelRoute("/a"), labelRoute("/b")}, QStringLiteral("/a"));
    auto outcome = track(own->push(QStringLiteral("/b")));
    // Destroying the navigator completes its pending push outcome without a value.
    delete own;
    ASSERT_TRUE(outcome->done);
    EXPECT_FALSE(outcome->value.has_value());
    // The handle let go of it: navigation is dropped, not sent to freed memory.
    auto late = track(container.read(appRouterProvider)->push(QStringLiteral("/b")));
    EXPECT_TRUE(late->done);
    EXPECT_FALSE(container.read(appRouterProvider)->canPop());
}

TEST_F(NavigatorTest, TheProvidedRouterDrivesThisNavigator) {
    std::shared_ptr<AppRouter> router = container.read(appRouterProvider);
    // The router read from the container forwards push, pop and go to the fixture's navigator.
    auto outcome = track(router->push(QStringLiteral("/c")));
    EXPECT_EQ(navigator.currentName(), "/c");
    EXPECT_TRUE(router->canPop());
    router->pop(QStringLiteral("done"));
    ASSERT_TRUE(outcome->done);
    EXPECT_EQ(std::any_cast<QString>(outcome->value), "done");
    router->go(QStringLiteral("/b"));
    EXPECT_EQ(navigator.currentName(), "/b");
}

TEST_F(NavigatorTest, AnOverlayBlocksThePageBelowAndPopCloses) {
    navigator.finishTransitions();
    // A button on the first page counts clicks, to show whether input reaches the page under an
    // overlay.
    auto *button = new QPushButton(QStringLiteral("below"), navigator.currentPage());
    button->setGeometry(10, 10, 80, 30);
    button->show();
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&clicks] { ++clicks; });

    auto *content = new QLabel(QStringLiteral("dialog"));
    content->setFixedSize(100, 60);
    auto outcome = track(navigator.pushOverlay(content, OverlayOptions{.barrierDismissible = false}));
    navigator.finishTransitions();

    // The page below stays on display under the barrier but takes no click.
    EXPECT_TRUE(button->isVisible());
    // At (20, 20) the barrier lies over the button, so childAt finds something else and the click
    // lands there instead.
    EXPECT_NE(navigator.childAt(20, 20), button);
    QTest::mouseClick(navigator.childAt(20, 20), Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(navigator.pageCount(), 2); // not dismissible

    // pop closes even a non-dismissible overlay, completing it with 7; afterwards the button takes
    // clicks again.
    navigator.pop(7);
    ASSERT_TRUE(outcome->done);
    EXPECT_EQ(std::any_cast<int>(outcome->value), 7);
    navigator.finishTransitions();
    flushDeletes();
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
}

TEST_F(NavigatorTest, ABarrierClickClosesADismissibleOverlay) {
    auto *content = new QLabel(QStringLiteral("sheet"));
    content->setFixedHeight(50);
    auto outcome =
        track(navigator.pushOverlay(content, OverlayOptions{.placement = OverlayOptions::Placement::Bottom}));
    navigator.finishTransitions();
    auto *page = qobject_cast<OverlayPage *>(navigator.currentPage());
    ASSERT_NE(page, nullptr);
    // A bottom sheet spans the full width at the foot: on the 400x300 navigator a 50 px sheet sits
    // at y = 300 - 50 = 250.
    EXPECT_EQ(content->geometry(), QRect(0, 250, 400, 50));

    QTest::mouseClick(content, Qt::LeftButton); // on the sheet itself: stays
    EXPECT_FALSE(outcome->done);
    // A click on the barrier above the sheet closes it with no value and leaves one page.
    QTest::mouseClick(page, Qt::LeftButton, {}, QPoint(200, 100));
    ASSERT_TRUE(outcome->done);
    EXPECT_FALSE(outcome->value.has_value());
    EXPECT_EQ(navigator.pageCount(), 1);
}

TEST_F(NavigatorTest, ABottomSheetThatChangesItsHeightIsPlacedAnew) {
    auto *content = new QLabel(QStringLiteral("sheet"));
    content->setFixedHeight(50);
    (void)navigator.pushOverlay(content, OverlayOptions{.placement = OverlayOptions::Placement::Bottom});
    navigator.finishTransitions();
    ASSERT_EQ(content->geometry(), QRect(0, 250, 400, 50));

    content->setFixedHeight(120); // a taller panel, say
    // Delivering the pending layout requests lets the overlay place the sheet again without
    // waiting for the event loop: 300 - 120 = 180.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    EXPECT_EQ(content->geometry(), QRect(0, 180, 400, 120));
}

TEST_F(NavigatorTest, EscClosesOnlyADismissibleOverlay) {
    // The window must be active for key clicks to reach the focus widget.
    navigator.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&navigator));
    auto *below = new QPushButton(QStringLiteral("below"), navigator.currentPage());
    below->show();
    below->setFocus();
    auto *locked = new QLabel(QStringLiteral("dialog"));
    auto lockedOutcome = track(navigator.pushOverlay(locked, OverlayOptions{.barrierDismissible = false}));
    navigator.finishTransitions();
    // The overlay takes the keyboard from the page it covers.
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    ASSERT_NE(QApplication::focusWidget(), below);
    // Esc on the non-dismissible overlay leaves it open.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(lockedOutcome->done);

    auto *sheet = new QLabel(QStringLiteral("sheet"));
    auto sheetOutcome = track(navigator.pushOverlay(sheet, OverlayOptions{.placement = OverlayOptions::Placement::Bottom}));
    navigator.finishTransitions();
    // Esc closes only the dismissible sheet on top; the locked dialog below remains, leaving the
    // first page and the dialog.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    ASSERT_TRUE(sheetOutcome->done);
    EXPECT_FALSE(sheetOutcome->value.has_value());
    EXPECT_FALSE(lockedOutcome->done);
    EXPECT_EQ(navigator.pageCount(), 2);
}

} // namespace

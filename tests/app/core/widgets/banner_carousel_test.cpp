#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include <QApplication>
#include <QCursor>
#include <QEnterEvent>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "core/routes/navigator.h"
#include "core/widgets/app_image.h"
#include "core/widgets/banner_carousel.h"
#include "state/clock.h"
#include "state/container.h"
#include "support/navigation_test_support.h"
#include "support/paint_count.h"

namespace {

using namespace std::chrono_literals;
using norvelanta::test::PaintCount;

constexpr qreal kPositionTolerance = 1e-9;

class BannerCarouselTest : public ::testing::Test {
protected:
    // The row holds still under the pointer: it rests away from every window.
    BannerCarouselTest() { QCursor::setPos(-10000, -10000); }

    // `count` pages that count their clicks.
    BannerCarousel *carousel(int count, QWidget *parent = nullptr)
    {
        QList<QWidget *> pages;
        for (int i = 0; i < count; ++i) {
            auto *page = new QPushButton(QString::number(i + 1));
            // Not the focus a window gives its first stop when it becomes
            // active: a focused banner holds the row.
            page->setFocusPolicy(Qt::NoFocus);
            QObject::connect(page, &QPushButton::clicked, [this] { ++clicks; });
            pages.append(page);
        }
        auto *made = new BannerCarousel(clock, pages, parent);
        made->resize(400, 250);
        return made;
    }

    // One tick and its whole animation.
    void nextTurn() { clock->advance(3000ms); clock->advance(800ms); }

    // Drags by `dx` pixels from the middle of the current page.
    static void drag(BannerCarousel *c, int dx)
    {
        // The pointer moves on the screen while the page moves under it.
        QWidget *page = c->pages().at(c->currentPage());
        const QPoint from = page->mapToGlobal(page->rect().center());
        QTest::mousePress(page, Qt::LeftButton, {}, page->mapFromGlobal(from));
        for (int step = 1; step <= 4; ++step)
            QTest::mouseMove(page, page->mapFromGlobal(from + QPoint(dx * step / 4, 0)));
        QTest::mouseRelease(page, Qt::LeftButton, {}, page->mapFromGlobal(from + QPoint(dx, 0)));
        pointerLeaves(c);
    }

    // The pointer goes off the row, which holds still under it.
    static void pointerLeaves(BannerCarousel *c)
    {
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(c, &leave);
    }

    std::shared_ptr<state::FakeClock> clock = std::make_shared<state::FakeClock>();
    int clicks = 0;
};

TEST_F(BannerCarouselTest, TurnsEveryIntervalAndStartsOverAfterTheLast)
{
    std::unique_ptr<BannerCarousel> three(carousel(3));
    three->show();
    EXPECT_EQ(three->currentPage(), 0);
    // The turns come every 3 s from the start, each move taking 800 ms of
    // them.
    std::vector<int> seen;
    for (int i = 0; i < 4; ++i) {
        clock->advance(i == 0 ? 3000ms : 2200ms);
        clock->advance(800ms);
        seen.push_back(three->currentPage());
        EXPECT_NEAR(three->position(), three->currentPage(), kPositionTolerance);
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 0, 1}));

    // Half way through a turn the row is between its pages.
    clock->advance(2200ms);
    clock->advance(400ms);
    EXPECT_GT(three->position(), 1.0);
    EXPECT_LT(three->position(), 2.0);
}

// Between turns nothing of the row is drawn again; while it turns, its
// pictures, whose size changes every frame, are drawn fast, and smooth again
// once it rests.
TEST_F(BannerCarouselTest, DrawsOnlyWhileItTurnsAndItsPicturesFastMeanwhile)
{
    QList<QWidget *> pages;
    QList<AppImage *> pictures;
    PaintCount counter;
    for (int i = 0; i < 3; ++i) {
        auto *picture = AppImage::asset(QStringLiteral("assets/images/app_logo.png"), Qt::KeepAspectRatioByExpanding);
        ASSERT_TRUE(picture->hasImage());
        picture->installEventFilter(&counter);
        pictures.append(picture);
        pages.append(picture);
    }
    std::unique_ptr<BannerCarousel> row(new BannerCarousel(clock, pages));
    row->resize(400, 250);
    row->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(row.get()));
    QCoreApplication::processEvents();
    const auto frame = [&] {
        clock->advance(16ms);
        QCoreApplication::processEvents();
    };

    counter.paints = 0;
    for (int i = 0; i < 150; ++i)
        frame();
    EXPECT_EQ(counter.paints, 0);
    for (AppImage *picture : pictures)
        EXPECT_FALSE(picture->moving());

    // The turn starts at 3 s.
    while (!row->animating())
        frame();
    for (int i = 0; i < 10; ++i)
        frame();
    EXPECT_GT(counter.paints, 0);
    for (AppImage *picture : pictures)
        EXPECT_TRUE(picture->moving());

    while (row->animating())
        frame();
    for (AppImage *picture : pictures)
        EXPECT_FALSE(picture->moving());
    counter.paints = 0;
    for (int i = 0; i < 100; ++i)
        frame();
    EXPECT_EQ(counter.paints, 0);
}

// Each frame of a turn draws the whole row again: a turn of 800 ms moves in
// frames of a thirtieth of a second, however finely time passes.
TEST_F(BannerCarouselTest, ATurnMovesInThirtyFramesASecond)
{
    std::unique_ptr<BannerCarousel> three(carousel(3));
    three->show();
    clock->advance(3000ms);
    ASSERT_TRUE(three->animating());
    int frames = 0;
    qreal last = three->position();
    for (int ms = 0; ms < 900; ++ms) {
        clock->advance(1ms);
        if (three->position() != last)
            ++frames;
        last = three->position();
    }
    EXPECT_FALSE(three->animating());
    EXPECT_NEAR(three->position(), 1.0, kPositionTolerance);
    EXPECT_GE(frames, 20);
    EXPECT_LE(frames, 800 / 33 + 1);
}

TEST_F(BannerCarouselTest, OneBannerStaysAndNoneIsAnEmptyBand)
{
    std::unique_ptr<BannerCarousel> one(carousel(1));
    one->show();
    for (int i = 0; i < 3; ++i) {
        nextTurn();
        EXPECT_EQ(one->position(), 0.0);
    }
    std::unique_ptr<BannerCarousel> none(carousel(0));
    none->show();
    nextTurn();
    EXPECT_EQ(none->height(), 250);
    EXPECT_TRUE(none->pages().isEmpty());
}

TEST_F(BannerCarouselTest, ThePageInTheMiddleIsTheLargest)
{
    std::unique_ptr<BannerCarousel> three(carousel(3));
    three->show();
    const QWidget *middle = three->pages().at(0);
    const QWidget *next = three->pages().at(1);
    EXPECT_EQ(middle->width(), 360);  // 90 % of the width
    EXPECT_EQ(middle->height(), 250);
    EXPECT_LT(next->height(), middle->height());
    EXPECT_NEAR(three->scaleAt(1), three->scaleAt(-1), kPositionTolerance);
    EXPECT_LT(three->scaleAt(1), 1.0);
    EXPECT_GT(three->scaleAt(1), 0.9);
}

// A press stops the play; the release starts it again, a full interval on.
// A drag moves the row, never clicks, and the next tick goes on from where
// it ended.
TEST_F(BannerCarouselTest, ADragTakesOverAndTheReleaseRestartsTheInterval)
{
    std::unique_ptr<BannerCarousel> three(carousel(3));
    three->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(three.get()));

    clock->advance(2000ms);
    drag(three.get(), -360);
    clock->advance(300ms);  // the drag settles
    EXPECT_EQ(three->currentPage(), 1);
    drag(three.get(), -360);
    clock->advance(300ms);
    EXPECT_EQ(three->currentPage(), 2);
    EXPECT_EQ(clicks, 0);

    // 2.7 s after the release nothing has moved; at 3 s the row turns to the first.
    clock->advance(2400ms);
    EXPECT_EQ(three->position(), 2.0);
    clock->advance(300ms);
    clock->advance(800ms);
    EXPECT_EQ(three->currentPage(), 0);

    // A tap is a click, and it too restarts the interval.
    clock->advance(2000ms);
    QWidget *first = three->pages().at(0);
    QTest::mouseClick(first, Qt::LeftButton, {}, first->rect().center());
    pointerLeaves(three.get());
    EXPECT_EQ(clicks, 1);
    clock->advance(2000ms);
    EXPECT_EQ(three->position(), 0.0);
    clock->advance(1000ms);
    clock->advance(800ms);
    EXPECT_EQ(three->currentPage(), 1);
}

// A click half way through a turn stops it, and the row settles on the page
// nearest, not between two.
TEST_F(BannerCarouselTest, AClickDuringATurnSettlesOnAPage)
{
    std::unique_ptr<BannerCarousel> three(carousel(3));
    three->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(three.get()));
    clock->advance(3000ms);
    clock->advance(400ms);
    ASSERT_GT(three->position(), 0.0);
    ASSERT_LT(three->position(), 1.0);

    QWidget *page = three->pages().at(three->currentPage());
    QTest::mouseClick(page, Qt::LeftButton, {}, page->rect().center());
    clock->advance(320ms);  // the 300 ms settle and its last frame
    EXPECT_NEAR(three->position(), std::round(three->position()), kPositionTolerance);
}

// While another page of the navigator covers the carousel, ticks do nothing.
// The row holds still while the pointer is over it or the keyboard's focus
// is on one of its banners, and turns on once both have left.
TEST_F(BannerCarouselTest, HoldsStillWhileHoveredOrFocused)
{
    QWidget window;
    auto *other = new QPushButton(QStringLiteral("Elsewhere"), &window);
    other->setGeometry(0, 260, 100, 30);
    BannerCarousel *three = carousel(3, &window);
    window.resize(400, 300);
    window.show();
    // The focus events come to an active window (offscreen: this process's own).
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // The turns come every 3 s; each is over 800 ms after it starts.
    clock->advance(3800ms);
    ASSERT_EQ(three->currentPage(), 1);

    QEnterEvent enter(QPointF(10, 10), QPointF(10, 10), three->mapToGlobal(QPointF(10, 10)));
    QApplication::sendEvent(three, &enter);
    EXPECT_TRUE(three->held());
    clock->advance(6000ms);
    EXPECT_EQ(three->currentPage(), 1);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(three, &leave);
    EXPECT_FALSE(three->held());
    clock->advance(3000ms);
    EXPECT_EQ(three->currentPage(), 2);

    three->pages().at(2)->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(three->held());
    clock->advance(6000ms);
    EXPECT_EQ(three->currentPage(), 2);
    other->setFocus(Qt::TabFocusReason);
    EXPECT_FALSE(three->held());
    // A focus the keyboard did not move (a click's, a page opening's) holds nothing.
    three->pages().at(0)->setFocus(Qt::MouseFocusReason);
    EXPECT_FALSE(three->held());
    other->setFocus(Qt::TabFocusReason);
    clock->advance(3000ms);
    EXPECT_EQ(three->currentPage(), 0);
}

TEST_F(BannerCarouselTest, DoesNotTurnWhileCovered)
{
    state::Container container;
    BannerCarousel *three = nullptr;
    AppRoute home{QStringLiteral("/home"), QStringLiteral("/home"),
                  [this, &three](state::Container &, const RouteRequest &) -> QWidget * {
                      auto *page = new QWidget;
                      // The page's first control, which takes the focus
                      // when the page opens: not a banner, which would
                      // hold the row.
                      (new QPushButton(QStringLiteral("Above"), page))->setGeometry(0, 0, 100, 40);
                      three = carousel(3, page);
                      three->move(0, 50);
                      return page;
                  }};
    Navigator navigator(container, {home, labelRoute(QStringLiteral("/other"))}, QStringLiteral("/home"));
    navigator.resize(400, 600);
    navigator.show();
    ASSERT_NE(three, nullptr);
    nextTurn();
    EXPECT_EQ(three->currentPage(), 1);

    (void)navigator.push(QStringLiteral("/other"));
    navigator.finishTransitions();
    nextTurn();
    nextTurn();
    EXPECT_EQ(three->currentPage(), 1);

    navigator.pop();
    navigator.finishTransitions();
    nextTurn();
    EXPECT_EQ(three->currentPage(), 2);
}

} // namespace

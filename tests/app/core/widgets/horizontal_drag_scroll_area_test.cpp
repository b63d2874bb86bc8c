// A strip scrolls sideways with a horizontal wheel and with Shift and the
// wheel; a plain vertical wheel leaves it where it is (for the page). Under
// the pointer, a strip that does not fit shows arrows at its ends.

#include <gtest/gtest.h>

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include "core/widgets/horizontal_drag_scroll_area.h"
#include "core/widgets/strip_arrow_button.h"
#include "state/clock.h"
#include "state/clock_animation_driver.h"

namespace {

// A turn of the wheel over the strip, where the pointer is.
void turn(HorizontalDragScrollArea *strip, QPoint angle, Qt::KeyboardModifiers modifiers) {
    const QPointF at(10, 10);
    QWidget *under = strip->viewport();
    QWheelEvent wheel(at, under->mapToGlobal(at), QPoint(), angle, Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
    QApplication::sendEvent(under, &wheel);
}

// A strip of `tiles` fixed-width tiles, `width` wide, on a shown page.
HorizontalDragScrollArea *strip(QWidget &page, int tiles, int width, Qt::LayoutDirection direction = Qt::LeftToRight) {
    page.setLayoutDirection(direction);
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    for (int i = 0; i < tiles; ++i) {
        auto *tile = new QLabel(QStringLiteral("tile %1").arg(i));
        tile->setObjectName(QStringLiteral("tile%1").arg(i));
        tile->setFixedSize(80, 60);
        layout->addWidget(tile);
    }
    auto *area = new HorizontalDragScrollArea(row, &page);
    area->resize(width, area->height());
    page.resize(width, 200);
    page.show();
    return area;
}

void hover(HorizontalDragScrollArea *area) {
    const QPointF at(10, 10);
    QEnterEvent enter(at, at, area->mapToGlobal(at));
    QApplication::sendEvent(area, &enter);
}

void leave(HorizontalDragScrollArea *area) {
    QEvent event(QEvent::Leave);
    QApplication::sendEvent(area, &event);
}

// The pointer moves off an arrow onto the row.
void leaveArrow(StripArrowButton *arrow) {
    arrow->setAttribute(Qt::WA_UnderMouse, false);
    QEvent event(QEvent::Leave);
    QApplication::sendEvent(arrow, &event);
}

TEST(HorizontalDragScrollAreaTest, TheWheelScrollsSidewaysOnlyWhenTurnedSidewaysOrWithShift) {
    QWidget page;
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    for (int i = 0; i < 30; ++i)
        layout->addWidget(new QLabel(QStringLiteral("tile %1").arg(i)));
    auto *strip = new HorizontalDragScrollArea(row, &page);
    strip->resize(300, strip->height());
    page.resize(300, 200);
    page.show();
    QScrollBar *bar = strip->horizontalScrollBar();
    ASSERT_GT(bar->maximum(), 0);

    struct Case {
        const char *name;
        QPoint angle;
        Qt::KeyboardModifiers modifiers;
        bool scrolls;
    };
    const Case cases[] = {
        {"wheel down", {0, -120}, Qt::NoModifier, false},
        {"Shift and wheel down", {0, -120}, Qt::ShiftModifier, true},
        {"horizontal wheel", {-120, 0}, Qt::NoModifier, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        bar->setValue(0);
        turn(strip, c.angle, c.modifiers);
        EXPECT_EQ(bar->value() > 0, c.scrolls);
    }
    // Back towards the start, and not past it.
    bar->setValue(bar->singleStep());
    turn(strip, {0, 120}, Qt::ShiftModifier);
    EXPECT_EQ(bar->value(), 0);
}

// The arrows show only under the pointer, only on a strip that does not fit,
// and each only while there is more to see its way.
TEST(HorizontalDragScrollAreaTest, ArrowsShowOnHoverWhereThereIsMoreToSee) {
    QWidget fitting;
    HorizontalDragScrollArea *few = strip(fitting, 3, 600);
    hover(few);
    EXPECT_FALSE(few->startArrow()->isVisible());
    EXPECT_FALSE(few->endArrow()->isVisible());

    QWidget page;
    HorizontalDragScrollArea *many = strip(page, 30, 300);
    QScrollBar *bar = many->horizontalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    struct Case {
        const char *name;
        bool hovered;
        int value;
        bool start, end;
    };
    const Case cases[] = {
        {"not hovered", false, 0, false, false},
        {"at the start", true, 0, false, true},
        {"in the middle", true, bar->maximum() / 2, true, true},
        {"at the end", true, bar->maximum(), true, false},
        {"left in the middle", false, bar->maximum() / 2, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.hovered ? hover(many) : leave(many);
        bar->setValue(c.value);
        EXPECT_EQ(many->startArrow()->isVisible(), c.start);
        EXPECT_EQ(many->endArrow()->isVisible(), c.end);
    }
}

// The end arrow sits at the end (the left, right to left) and points there;
// a click scrolls smoothly by about the width in view, and clicks reach the
// end, where the last tile is in view and the arrow goes.
TEST(HorizontalDragScrollAreaTest, TheEndArrowScrollsByAboutAViewUntilTheEnd) {
    auto clock = std::make_shared<state::FakeClock>();
    const state::ClockAnimationDriver animations(clock);
    const auto settle = [&clock](int ms) {
        state::ClockAnimationDriver::takeInStartedAnimations();
        clock->advance(std::chrono::milliseconds(ms));
    };
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        const bool rtl = direction == Qt::RightToLeft;
        SCOPED_TRACE(rtl ? "right to left" : "left to right");
        QWidget page;
        HorizontalDragScrollArea *area = strip(page, 30, 300, direction);
        QScrollBar *bar = area->horizontalScrollBar();
        hover(area);
        StripArrowButton *end = area->endArrow();
        StripArrowButton *start = area->startArrow();
        ASSERT_TRUE(end->isVisible());
        EXPECT_EQ(end->geometry().center().x() < 150, rtl);
        EXPECT_EQ(end->pointsLeft(), rtl);
        EXPECT_EQ(start->geometry().center().x() > 150, rtl);
        EXPECT_EQ(start->pointsLeft(), !rtl);
        const int step = area->arrowStep();
        EXPECT_GE(step, 250);
        EXPECT_LE(step, 300);

        QTest::mouseClick(end, Qt::LeftButton);
        settle(HorizontalDragScrollArea::kArrowScrollMs / 2);
        EXPECT_GT(bar->value(), 0);
        EXPECT_LT(bar->value(), step);
        settle(HorizontalDragScrollArea::kArrowScrollMs);
        EXPECT_EQ(bar->value(), step);
        EXPECT_TRUE(start->isVisible());

        // The pointer rests on the arrow.
        for (int clicks = 0; end->isVisible() && !end->spent() && clicks < 20; ++clicks) {
            end->setAttribute(Qt::WA_UnderMouse, true);
            QTest::mouseClick(end, Qt::LeftButton);
            settle(HorizontalDragScrollArea::kArrowScrollMs + 50);
        }
        EXPECT_EQ(bar->value(), bar->maximum());
        // Run out under the pointer: it stays, spent, until the pointer goes.
        EXPECT_TRUE(end->isVisible());
        EXPECT_TRUE(end->spent());
        leaveArrow(end);
        EXPECT_FALSE(end->isVisible());
        const QWidget *last = area->widget()->findChild<QWidget *>(QStringLiteral("tile29"));
        ASSERT_NE(last, nullptr);
        const QRect inView(last->mapTo(area->viewport(), QPoint(0, 0)), last->size());
        EXPECT_TRUE(area->viewport()->rect().contains(inView)) << inView.x();

        QTest::mouseClick(start, Qt::LeftButton);
        settle(HorizontalDragScrollArea::kArrowScrollMs + 50);
        EXPECT_EQ(bar->value(), bar->maximum() - step);
    }
}

// The end arrow runs out under the pointer with a "See all" at the end of the
// row right under it: a second click on the same spot meets the spent arrow
// and opens nothing; once the pointer has left the arrow, the spot is the
// button's again. Both directions.
TEST(HorizontalDragScrollAreaTest, AnArrowThatRanOutUnderThePointerKeepsItsPlaceInert) {
    auto clock = std::make_shared<state::FakeClock>();
    const state::ClockAnimationDriver animations(clock);
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        SCOPED_TRACE(direction == Qt::RightToLeft ? "right to left" : "left to right");
        QWidget page;
        page.setLayoutDirection(direction);
        auto *row = new QWidget;
        auto *layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        for (int i = 0; i < 12; ++i) {
            auto *tile = new QLabel(QStringLiteral("tile %1").arg(i));
            tile->setFixedSize(80, 60);
            layout->addWidget(tile);
        }
        auto *seeAll = new QPushButton(QStringLiteral("See all"));
        seeAll->setFixedSize(120, 60);
        layout->addWidget(seeAll);
        int opened = 0;
        QObject::connect(seeAll, &QPushButton::clicked, [&opened] { ++opened; });
        auto *area = new HorizontalDragScrollArea(row, &page);
        area->resize(300, area->height());
        page.resize(300, 200);
        page.show();
        hover(area);
        QScrollBar *bar = area->horizontalScrollBar();
        StripArrowButton *end = area->endArrow();
        const QPoint spot = end->geometry().center();
        // A click where the pointer rests, on whatever lies there.
        const QPoint at = area->mapTo(&page, spot);
        const auto clickThere = [&] {
            QWidget *under = page.childAt(at);
            ASSERT_NE(under, nullptr);
            if (under == end)
                end->setAttribute(Qt::WA_UnderMouse, true);
            QTest::mouseClick(under, Qt::LeftButton, {}, under->mapFrom(&page, at));
            state::ClockAnimationDriver::takeInStartedAnimations();
            clock->advance(std::chrono::milliseconds(HorizontalDragScrollArea::kArrowScrollMs + 50));
        };
        for (int clicks = 0; bar->value() < bar->maximum() && clicks < 20; ++clicks)
            clickThere();
        ASSERT_EQ(bar->value(), bar->maximum());
        // The button now lies under the arrow's place.
        ASSERT_TRUE(QRect(seeAll->mapTo(area, QPoint(0, 0)), seeAll->size()).contains(spot));
        EXPECT_TRUE(end->spent());
        clickThere();
        EXPECT_EQ(opened, 0);
        EXPECT_TRUE(end->isVisible());
        EXPECT_EQ(bar->value(), bar->maximum());

        leaveArrow(end);
        EXPECT_FALSE(end->isVisible());
        clickThere();
        EXPECT_EQ(opened, 1);
    }
}

} // namespace

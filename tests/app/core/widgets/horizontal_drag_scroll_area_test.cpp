// A strip scrolls sideways with a horizontal wheel and with Shift and the
// wheel; a plain vertical wheel leaves it where it is (for the page).

#include <gtest/gtest.h>

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollBar>
#include <QWheelEvent>

#include "core/widgets/horizontal_drag_scroll_area.h"

namespace {

// A turn of the wheel over the strip, where the pointer is.
void turn(HorizontalDragScrollArea *strip, QPoint angle, Qt::KeyboardModifiers modifiers) {
    const QPointF at(10, 10);
    QWidget *under = strip->viewport();
    QWheelEvent wheel(at, under->mapToGlobal(at), QPoint(), angle, Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
    QApplication::sendEvent(under, &wheel);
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

} // namespace

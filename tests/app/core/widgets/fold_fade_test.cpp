// The band over the bottom of a scroll area's view: shown while more lies
// below, gone at the end, along the view's bottom edge as the view changes
// its size; and an area taken down with the band on it.
#include <gtest/gtest.h>

#include <memory>

#include <QCoreApplication>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>

#include "core/widgets/fold_fade.h"

namespace {

struct FadedArea {
    std::unique_ptr<QScrollArea> area;
    FoldFade *band = nullptr;
};

// A shown area over content of the given height, with its band.
FadedArea fadedArea(int contentHeight) {
    FadedArea made{std::make_unique<QScrollArea>()};
    auto *content = new QWidget;
    content->setFixedSize(280, contentHeight);
    made.area->setWidget(content);
    made.area->resize(320, 400);
    made.band = FoldFade::attach(made.area.get());
    made.area->show();
    QCoreApplication::processEvents();
    return made;
}

QRect bottomEdgeOf(const QScrollArea &area) {
    const QRect view = area.viewport()->geometry();
    return {view.left(), view.bottom() + 1 - FoldFade::kHeight, view.width(), FoldFade::kHeight};
}

} // namespace

TEST(FoldFadeTest, ShowsWhileMoreLiesBelowAlongTheViewsBottomEdge) {
    FadedArea faded = fadedArea(1200);
    QScrollBar *bar = faded.area->verticalScrollBar();
    // One band an area.
    EXPECT_EQ(FoldFade::attach(faded.area.get()), faded.band);
    EXPECT_EQ(FoldFade::of(faded.area.get()), faded.band);
    EXPECT_TRUE(faded.band->isVisible());
    EXPECT_EQ(faded.band->geometry(), bottomEdgeOf(*faded.area));

    bar->setValue(bar->maximum());
    EXPECT_FALSE(faded.band->isVisible());
    bar->setValue(bar->maximum() - 1);
    EXPECT_TRUE(faded.band->isVisible());

    // A taller view: the band follows its edge down.
    bar->setValue(0);
    faded.area->resize(320, 700);
    QCoreApplication::processEvents();
    EXPECT_EQ(faded.band->geometry(), bottomEdgeOf(*faded.area));
    EXPECT_TRUE(faded.band->isVisible());
}

TEST(FoldFadeTest, ContentThatFitsHasNoBand) {
    FadedArea faded = fadedArea(200);
    EXPECT_FALSE(faded.band->isVisible());
    // Grown past the view, it has one.
    faded.area->widget()->setFixedHeight(900);
    QCoreApplication::processEvents();
    EXPECT_TRUE(faded.band->isVisible());
}

// The view gets events while the area's destructor takes it down; the band
// must not read the half-destroyed area then (a sanitized build reports it).
TEST(FoldFadeTest, AnAreaTakenDownWithItsBandIsNotReadHalfGone) {
    FadedArea faded = fadedArea(1200);
    faded.area->widget()->setFocusPolicy(Qt::StrongFocus);
    faded.area->widget()->setFocus();
    QPointer<FoldFade> band = faded.band;
    faded.area.reset();
    EXPECT_TRUE(band.isNull());
}

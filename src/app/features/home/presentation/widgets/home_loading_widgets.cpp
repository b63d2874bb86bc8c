/*
 * Builds the home's loading skeletons out of ShimmerWidget boxes. skeletonRow lays boxes side by
 * side in a padded row inside a fixed-height HorizontalDragScrollArea, and titledSkeleton puts a
 * title box above such a row on a given widget. Each section skeleton combines these two helpers,
 * and HomeLayoutsLoadingWidget stacks the five section skeletons in one column.
 */
#include "features/home/presentation/widgets/home_loading_widgets.h"

#include <functional>

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "core/api/pagination/widgets/shimmer_widget.h"
#include "core/widgets/horizontal_drag_scroll_area.h"

namespace {

// The 16 px side margin of every skeleton row and title; home_strip.cpp uses the same value for
// kStripSide, so the boxes line up with the real content.
constexpr int kSkeletonSide = 16;

// `count` boxes made by `box` in a row that never widens the page.
QWidget *skeletonRow(int count, int height, const std::function<QWidget *()> &box, int gap = 12)
{
    auto *content = new QWidget;
    auto *layout = new QHBoxLayout(content);
    layout->setContentsMargins(kSkeletonSide, 0, kSkeletonSide, 0);
    layout->setSpacing(gap);
    for (int i = 0; i < count; ++i)
        layout->addWidget(box(), 0, Qt::AlignTop);
    layout->addStretch(1);
    // The scroll area lets the row be wider than the page without widening it. For example, eight
    // 200 px course boxes with seven 12 px gaps and 32 px of margins make 1716 px.
    auto *area = new HorizontalDragScrollArea(content);
    area->setFixedHeight(height);
    // The placeholder passes every press and drag through, so it can be neither scrolled nor
    // clicked while it shows.
    area->setAttribute(Qt::WA_TransparentForMouseEvents);
    return area;
}

// A title box above a row.
void titledSkeleton(QWidget *skeleton, QWidget *items)
{
    // This installs the layout on `skeleton`, so the widget must not have a layout yet, because a
    // QWidget accepts only one layout.
    auto *column = new QVBoxLayout(skeleton);
    column->setContentsMargins(0, 8, 0, 8);
    column->setSpacing(12);
    auto *titleRow = new QHBoxLayout;
    titleRow->setContentsMargins(kSkeletonSide, 0, kSkeletonSide, 0);
    titleRow->addWidget(new ShimmerWidget(140, 20));
    titleRow->addStretch(1);
    column->addLayout(titleRow);
    column->addWidget(items);
}

} // namespace

CategoriesLoadingWidget::CategoriesLoadingWidget(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("categoriesLoadingWidget"));
    // Each category box is a 64 px square above a 12 px label with a 6 px gap, which is 82 px and
    // fits the 90 px row.
    titledSkeleton(this, skeletonRow(8, 90, [] {
               auto *item = new QWidget;
               auto *column = new QVBoxLayout(item);
               column->setContentsMargins(0, 0, 0, 0);
               column->setSpacing(6);
               column->addWidget(new ShimmerWidget(64, 64));
               column->addWidget(new ShimmerWidget(64, 12));
               return item;
           }));
}

CourseCategoryLoadingWidget::CourseCategoryLoadingWidget(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("courseCategoryLoadingWidget"));
    // The 260 px row matches kCoursesHeight in home_strip_sections.cpp, so the page keeps its
    // height when the real strip replaces the skeleton.
    titledSkeleton(this, skeletonRow(8, 260, [] { return new ShimmerWidget(200, 250); }));
}

UniversitiesLoadingWidget::UniversitiesLoadingWidget(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("universitiesLoadingWidget"));
    // The 152 px row matches kUniversitiesHeight in home_strip_sections.cpp.
    titledSkeleton(this, skeletonRow(8, 152, [] { return new ShimmerWidget(140, 144); }));
}

MultiBannerLoadingWidget::MultiBannerLoadingWidget(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("multiBannerLoadingWidget"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 8, 0, 8);
    // The banners have no title box, only the row of three.
    column->addWidget(skeletonRow(3, 250, [] { return new ShimmerWidget(320, 250); }));
}

SingleBannerLoadingWidget::SingleBannerLoadingWidget(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("singleBannerLoadingWidget"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(kSkeletonSide, 8, kSkeletonSide, 8);
    column->addWidget(new ShimmerWidget(340, 160), 0, Qt::AlignHCenter);
}

HomeLayoutsLoadingWidget::HomeLayoutsLoadingWidget(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("homeLayoutsLoadingWidget"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new MultiBannerLoadingWidget);
    column->addWidget(new CategoriesLoadingWidget);
    column->addWidget(new CourseCategoryLoadingWidget);
    column->addWidget(new SingleBannerLoadingWidget);
    column->addWidget(new UniversitiesLoadingWidget);
    column->addStretch(1);
}

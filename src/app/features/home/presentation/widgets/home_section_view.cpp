/*
 * Maps a section's layout type to its section widget. The four course kinds all share
 * HomeCourseCategorySection, which loads the section's courses by its id.
 */
#include "features/home/presentation/widgets/home_section_view.h"

#include "features/home/presentation/widgets/home_banner_sections.h"
#include "features/home/presentation/widgets/home_strip_sections.h"

QWidget *homeSectionView(state::Container &container, const HomeLayout &layout, QWidget *parent)
{
    switch (layout.type) {
    case HomeLayoutType::banners:
        return new HomeMultiBannerSection(container, layout, parent);
    case HomeLayoutType::singleBanner:
        return new HomeSingleBannerSection(container, layout, parent);
    case HomeLayoutType::categories:
        return new CourseCategoriesSection(container, layout, parent);
    case HomeLayoutType::universities:
        return new HomeUniversitiesSection(container, layout, parent);
    case HomeLayoutType::allCourses:
    case HomeLayoutType::popularCourses:
    case HomeLayoutType::trendingCourses:
    case HomeLayoutType::topRatedCourses:
        return new HomeCourseCategorySection(container, layout, parent);
    }
    // A type value matching none of the cases, such as one cast from an unknown number, gets an
    // empty QWidget, so the caller still receives a widget for that section.
    return new QWidget(parent);
}

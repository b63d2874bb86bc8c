/*
 * Defines the three strip sections. Each passes watch() three things: the section's provider for
 * its layout id, a builder that turns the loaded list into a HomeStrip of tiles, and a skeleton to
 * show while loading. Tile taps and "See all" go through push(), which reads the app router from
 * the container at the moment of the tap.
 */
#include "features/home/presentation/widgets/home_strip_sections.h"

#include <QHBoxLayout>

#include "core/routes/app_router.h"
#include "core/widgets/app_buttons.h"
#include "features/courses/models/category_courses_args.h"
#include "features/home/presentation/home_section_notifiers.h"
#include "features/home/presentation/widgets/home_category_item.h"
#include "features/home/presentation/widgets/home_course_item.h"
#include "features/home/presentation/widgets/home_loading_widgets.h"
#include "features/home/presentation/widgets/home_strip.h"
#include "features/home/presentation/widgets/university_item.h"
#include "features/universities/models/colleges_screen_args.h"

namespace {

// The same row heights as the skeletons in home_loading_widgets.cpp; HomeStrip raises them when a
// tile needs more.
constexpr int kCategoriesHeight = 90;
constexpr int kUniversitiesHeight = 152;
constexpr int kCoursesHeight = 260;

} // namespace

HomeStrip *HomeStripSection::strip() const
{
    // The result is null both when no data view is shown and when that view is not a HomeStrip.
    return qobject_cast<HomeStrip *>(dataView());
}

void HomeStripSection::push(const QString &route, std::any argument)
{
    // The task completes when the page is popped; nothing waits for it.
    (void)m_container.read(appRouterProvider)->push(route, std::move(argument));
}

CourseCategoriesSection::CourseCategoriesSection(state::Container &container, HomeLayout layout, QWidget *parent)
    : HomeStripSection(container, std::move(layout), parent)
{
    setObjectName(QStringLiteral("courseCategoriesSection"));
    const qint64 id = this->layout().id;
    const QString title = this->layout().name;
    watch(
        home::categoriesNotifierProvider(id),
        [this, id, title](const home::Categories &categories) -> QWidget * {
            QList<QWidget *> tiles;
            for (const auto &category : categories) {
                // A tile opens that category's courses by categoryId; the header's "See all"
                // passes only the section id.
                CategoryCoursesArgs args;
                args.title = category->name;
                args.categoryId = category->id;
                tiles.append(new HomeCategoryItem(m_container, category,
                                                  [this, args] { push(QStringLiteral("/category_courses"), args); }));
            }
            return new HomeStrip(
                title, [this, id] { push(QStringLiteral("/all_course_categories"), id); }, tiles, kCategoriesHeight);
        },
        new CourseCategoryLoadingWidget);
}

HomeUniversitiesSection::HomeUniversitiesSection(state::Container &container, HomeLayout layout, QWidget *parent)
    : HomeStripSection(container, std::move(layout), parent)
{
    setObjectName(QStringLiteral("homeUniversitiesSection"));
    const qint64 id = this->layout().id;
    const QString title = this->layout().name;
    watch(
        home::universitiesNotifierProvider(id),
        [this, id, title](const home::Universities &universities) -> QWidget * {
            QList<QWidget *> tiles;
            for (const auto &university : universities) {
                // Colleges open with the university's id and name.
                const CollegesScreenArgs args{university->id, university->name};
                tiles.append(new UniversityItem(m_container, university,
                                                [this, args] { push(QStringLiteral("/colleges"), args); }));
            }
            return new HomeStrip(
                title, [this, id] { push(QStringLiteral("/universities"), id); }, tiles, kUniversitiesHeight);
        },
        new UniversitiesLoadingWidget);
}

HomeCourseCategorySection::HomeCourseCategorySection(state::Container &container, HomeLayout layout, QWidget *parent)
    : HomeStripSection(container, std::move(layout), parent)
{
    setObjectName(QStringLiteral("homeCourseCategorySection"));
    const qint64 id = this->layout().id;
    const QString title = this->layout().name;
    watch(
        home::coursesNotifierProvider(id),
        [this, id, title](const home::Courses &courses) -> QWidget * {
            QList<QWidget *> tiles;
            for (const auto &course : courses) {
                const QString slug = course->slug;
                // The slug is copied, so the tap lambda keeps its own value rather than holding a
                // reference into the course.
                tiles.append(new HomeCourseItem(m_container, course, [this, slug] { onCourseTap(slug); }));
            }
            // The trailing "See all" tile is added only when there are courses, so an empty
            // section still reaches HomeStrip with no tiles and shows its empty view.
            if (!tiles.isEmpty()) {
                CategoryCoursesArgs args;
                args.title = title;
                // The args set layoutId rather than categoryId, so the same route lists this
                // section's whole course list.
                args.layoutId = id;
                // Centred in the strip's height, after the last course.
                auto *end = new QWidget;
                auto *box = new QHBoxLayout(end);
                box->setContentsMargins(8, 0, 8, 0);
                box->addWidget(seeAllButton([this, args] { push(QStringLiteral("/category_courses"), args); }, locale(),
                                            title, end),
                               0, Qt::AlignVCenter);
                tiles.append(end);
            }
            // Passing an empty callback leaves the header without a "See all"; the only one is the
            // end tile.
            return new HomeStrip(title, {}, tiles, kCoursesHeight);
        },
        new CourseCategoryLoadingWidget);
}

void HomeCourseCategorySection::onCourseTap(const QString &slug)
{
    push(QStringLiteral("/course_details"), slug);
}

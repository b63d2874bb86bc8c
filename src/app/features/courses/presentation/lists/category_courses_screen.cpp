/*
 * Builds a course list screen: a fixed title in the app bar over one paged grid of course cards.
 * chosenList picks the grid's notifier once, in the constructor's initializer. Each card pushes
 * the course details route with the course's slug through the router.
 */
#include "features/courses/presentation/lists/category_courses_screen.h"

#include <QLabel>

#include "core/api/pagination/widgets/paginated_list_widget.h"
#include "core/routes/app_router.h"
#include "core/widgets/app_app_bar.h"
#include "core/widgets/app_text.h"
#include "features/courses/presentation/lists/category_courses_notifiers.h"
#include "features/courses/presentation/widgets/course_card.h"
#include "features/courses/presentation/widgets/course_card_grid.h"
#include "state/container.h"

namespace {

using CourseItem = std::shared_ptr<const Course>;
using CourseList = PaginatedListWidget<CourseItem>;

// The list of one provider: course cards without a heart in the course
// grid, no search bar.
template <class N>
PaginatedListWidgetBase *courseList(state::Container &container, const state::NotifierProvider<N> &provider)
{
    // The item builders copy this pointer, so the container has to outlive the list.
    state::Container *c = &container;
    CourseList::Options options;
    // An empty header leaves no search bar above the cards.
    options.headerBuilder = [](QWidget *) { return QList<QWidget *>{}; };
    // The cards are laid out by the shared course grid.
    options.gridDelegate = courseCardGrid();
    return new CourseList(
        container, provider,
        [c](QWidget *, const CourseItem &course, int, const QString &) -> QWidget * {
            // The slug is copied out, so the tap handler holds only a string and the container
            // pointer, not the course.
            const QString slug = course->slug;
            return new CourseCard(*c, false, course, [c, slug] {
                // The task completes when the details are popped; nothing waits.
                (void)c->read(appRouterProvider)->push(QStringLiteral("/course_details"), slug);
            });
        },
        std::move(options));
}

// The body: the list the argument chooses.
PaginatedListWidgetBase *chosenList(state::Container &container, const std::optional<QList<qint64>> &universities,
                                    std::optional<qint64> layoutId, std::optional<qint64> categoryId,
                                    const std::optional<QList<qint64>> &colleges,
                                    const std::optional<QList<qint64>> &educationStages)
{
    // The order of the checks decides which list shows. For example, layoutId 7 with categoryId 3
    // shows section 7's courses, and the category is ignored.
    if (layoutId)
        return courseList(container, categoryCoursesNotifierProvider(*layoutId));
    if (categoryId)
        return courseList(container, coursesByCategoryIdNotifierProvider(*categoryId));
    // The three filter lists count only when both ids are absent. With all three absent the list
    // shows every course, and this provider keeps its pages for the whole run.
    return courseList(container, filteredCoursesNotifierProvider(FilteredCoursesArgs{universities, colleges, educationStages}));
}

} // namespace

CategoryCoursesScreen::CategoryCoursesScreen(state::Container &container, const QString &title,
                                             const std::optional<QList<qint64>> &universities,
                                             std::optional<qint64> layoutId, std::optional<qint64> categoryId,
                                             const std::optional<QList<qint64>> &colleges,
                                             const std::optional<QList<qint64>> &educationStages, QWidget *parent)
    : ScreenFrame(parent), m_title(title),
      m_list(chosenList(container, universities, layoutId, categoryId, colleges, educationStages))
{
    setObjectName(QStringLiteral("categoryCoursesScreen"));
    // The title is the caller's text, set once and never looked up by locale.
    QLabel *titleLabel = appText(AppTextStyle::workSans20pxSemibold(), nullptr, {.wordWrap = false});
    titleLabel->setText(title);
    setAppBar(new AppAppBar(container, titleLabel, true));
    m_list->setObjectName(QStringLiteral("categoryCoursesList"));
    // The list sits flush with the bottom and the sides, with only 8 pixels above it.
    setBody(m_list, {.side = 0, .top = 8, .bottom = 0}, Scrolling::None);
}

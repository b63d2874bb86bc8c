#include "features/courses/presentation/my_courses/my_courses_list_view.h"

#include <QVBoxLayout>

#include "core/api/pagination/widgets/paginated_list_widget.h"
#include "core/routes/app_router.h"
#include "features/courses/presentation/my_courses/my_courses_notifier.h"
#include "features/courses/presentation/my_courses/empty_my_courses_view.h"
#include "features/courses/presentation/my_courses/my_course_card.h"
#include "features/courses/presentation/widgets/course_card_grid.h"
#include "state/container.h"

MyCoursesListView::MyCoursesListView(state::Container &container, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("myCoursesListView"));
    PaginatedListOptions<std::shared_ptr<const Course>> options;
    options.headerBuilder = [](QWidget *) { return QList<QWidget *>(); };
    options.emptyBuilder = [](const QString &) { return new EmptyMyCoursesView; };
    options.gridDelegate = courseCardGrid();
    m_list = new CourseList(
        container, myCoursesNotifierProvider,
        [&container](QWidget *, const std::shared_ptr<const Course> &course, int, const QString &) -> QWidget * {
            const QString slug = course->slug;
            return new MyCourseCard(container, course, [&container, slug] {
                (void)container.read(appRouterProvider)->push(QStringLiteral("/course_viewing"), slug);
            });
        },
        std::move(options));
    m_list->setObjectName(QStringLiteral("myCourses"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_list);
}

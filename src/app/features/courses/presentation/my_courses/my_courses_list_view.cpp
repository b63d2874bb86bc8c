/*
 * Shows My Courses as a paginated grid fed by myCoursesNotifierProvider, with no header, and an
 * empty view when nothing is enrolled. Tapping a card starts openViewer, which pushes the course
 * viewer by slug and refreshes the notifier once the viewer returns. showEvent also refreshes, but
 * not for spontaneous shows, not while the viewer is open, and not before the first data has
 * arrived. m_viewing leaves the return from the viewer to openViewer's own refresh.
 */
#include "features/courses/presentation/my_courses/my_courses_list_view.h"

#include <QPointer>
#include <QShowEvent>
#include <QVBoxLayout>

#include "core/api/pagination/widgets/paginated_list_widget.h"
#include "core/routes/app_router.h"
#include "features/courses/presentation/my_courses/my_courses_notifier.h"
#include "features/courses/presentation/my_courses/empty_my_courses_view.h"
#include "features/courses/presentation/my_courses/my_course_card.h"
#include "features/courses/presentation/widgets/course_card_grid.h"
#include "state/container.h"

MyCoursesListView::MyCoursesListView(state::Container &container, QWidget *parent)
    : QWidget(parent), m_container(container)
{
    setObjectName(QStringLiteral("myCoursesListView"));
    PaginatedListOptions<std::shared_ptr<const Course>> options;
    options.headerBuilder = [](QWidget *) { return QList<QWidget *>(); };
    options.emptyBuilder = [](const QString &) { return new EmptyMyCoursesView; };
    options.gridDelegate = courseCardGrid();
    m_list = new CourseList(
        container, myCoursesNotifierProvider,
        [this, &container](QWidget *, const std::shared_ptr<const Course> &course, int, const QString &) -> QWidget * {
            // Only the slug is captured by the tap, not the course itself.
            const QString slug = course->slug;
            // The task runs on its own and its result is discarded.
            return new MyCourseCard(container, course, [this, slug] { (void)openViewer(slug); });
        },
        std::move(options));
    m_list->setObjectName(QStringLiteral("myCourses"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_list);
}

QCoro::Task<> MyCoursesListView::openViewer(QString slug)
{
    // The view may be destroyed while the viewer is open. The QPointer catches that after the
    // await, and the container is kept in a local so that it is never read through this.
    const QPointer<MyCoursesListView> self(this);
    state::Container *container = &m_container;
    const std::shared_ptr<AppRouter> router = container->read(appRouterProvider);
    // This is set before the push, so showEvent ignores the list being shown again while the
    // viewer is up.
    m_viewing = true;
    QCoro::Task<std::any> viewing = router->push(QStringLiteral("/course_viewing"), slug);
    (void)co_await std::move(viewing);
    // Gone with the session (signed out meanwhile): nothing to show.
    if (self.isNull())
        co_return;
    m_viewing = false;
    QCoro::Task<> reloading = container->notifier(myCoursesNotifierProvider).refresh();
    co_await std::move(reloading);
}

void MyCoursesListView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A window brought back changes nothing; nor does a list still loading.
    if (event->spontaneous() || m_viewing || !m_container.read(myCoursesNotifierProvider).data.hasValue())
        return;
    (void)m_container.notifier(myCoursesNotifierProvider).refresh();
}

#pragma once

#include <memory>

#include <QCoroTask>
#include <QWidget>

#include "features/courses/models/course.h"

namespace state {
class Container;
}
template <class T> class PaginatedListWidget;

// The learner's courses page by page, no search bar; a course opens in the
// course viewer, and an empty list shows EmptyMyCoursesView. Coming back from
// the viewer reloads the list, so that what was studied there shows; so does
// showing it again (its tab chosen), so that a course enrolled in meanwhile
// is there and later pages follow the list as it is now.
class MyCoursesListView final : public QWidget {
    Q_OBJECT

public:
    using CourseList = PaginatedListWidget<std::shared_ptr<const Course>>;

    explicit MyCoursesListView(state::Container &container, QWidget *parent = nullptr);

    CourseList *list() const { return m_list; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    QCoro::Task<> openViewer(QString slug);

    state::Container &m_container;
    CourseList *m_list;
    // The viewer is open over the list: its return reloads it.
    bool m_viewing = false;
};

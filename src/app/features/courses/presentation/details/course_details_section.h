#pragma once

#include <memory>

#include <QString>
#include <QWidget>

#include "features/courses/presentation/details/course_details_state.h"

namespace state {
class Container;
}
template <class T> class AsyncStateWidget;

// "About course" with what the course teaches (the one server text shown as
// HTML), then "Mentor": the instructor's picture, name and, when known,
// their rating. Its error view's retry reloads the whole course.
class CourseDetailsSection final : public QWidget {
    Q_OBJECT

public:
    using CourseView = AsyncStateWidget<std::shared_ptr<const Course>>;

    CourseDetailsSection(state::Container &container, const QString &slug, QWidget *parent = nullptr);

    void setValue(const CourseDetailsState::CourseValue &course);
    CourseView *courseView() const { return m_view; }

private:
    QWidget *build(const std::shared_ptr<const Course> &course);

    state::Container &m_container;
    QString m_slug;
    CourseView *m_view;
};

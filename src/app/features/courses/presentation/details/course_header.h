#pragma once

#include <memory>

#include <QString>
#include <QWidget>

#include "features/courses/presentation/details/course_details_state.h"

namespace state {
class Container;
}
template <class T> class AsyncStateWidget;
class FavoriteButtonComponent;

// The heart of the details page: it starts from the course's mark (not
// marked while there is no course) and, behind the sign-in guard, asks the
// server to flip it. The heart flips at once. Through sign-in it only ever
// sets the mark, on the course as the signed-in learner sees it. The reload
// after sign-in replaces this button, so the wait for sign-in belongs to
// `guardContext`, which outlives it.
class CourseFavoriteButton final : public QWidget {
    Q_OBJECT

public:
    CourseFavoriteButton(state::Container &container, const QString &slug, const std::shared_ptr<const Course> &course,
                         QObject *guardContext, QWidget *parent = nullptr);

    FavoriteButtonComponent *heart() const { return m_heart; }

private:
    FavoriteButtonComponent *m_heart;
};

// Under the app bar: the name and summary with the heart, the rating and
// the review count, the last update, the language, the price (the former
// one struck through when higher) and the members, lessons and duration.
// Its error view's retry reloads the whole course.
class CourseHeader final : public QWidget {
    Q_OBJECT

public:
    using CourseView = AsyncStateWidget<std::shared_ptr<const Course>>;

    CourseHeader(state::Container &container, const QString &slug, QWidget *parent = nullptr);

    void setValue(const CourseDetailsState::CourseValue &course);
    CourseView *courseView() const { return m_view; }

signals:
    // A heart tapped while signed out, once the sign-in and what followed
    // it (the reload, and the mark where it was needed) are over.
    void favouriteSettledAfterSignIn();

private:
    QWidget *build(const std::shared_ptr<const Course> &course);

    state::Container &m_container;
    QString m_slug;
    CourseView *m_view;
};

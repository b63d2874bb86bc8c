#pragma once

#include <memory>

#include <QList>
#include <QPointer>
#include <QString>

#include "core/widgets/screen_frame.h"
#include "features/courses/presentation/course_details_state.h"
#include "state/subscription.h"

namespace state {
class Container;
}
template <class T> class AsyncStateWidget;
class CourseBottomActionBar;
class QLabel;

// The details of one course: its name, its lessons by section and its first
// reviews, each part from its own field of the course's details state, so
// each loads, fails and retries on its own, and under them the action bar.
// A retry loads the whole course again, as does a free enrolment, whoever
// started it.
class CourseDetailsScreen final : public ScreenFrame {
    Q_OBJECT

public:
    using CourseView = AsyncStateWidget<std::shared_ptr<const Course>>;
    using LessonsView = AsyncStateWidget<QList<std::shared_ptr<const CourseSection>>>;
    using ReviewsView = AsyncStateWidget<PaginatedList<std::shared_ptr<const CourseReview>>>;

    CourseDetailsScreen(state::Container &container, const QString &slug, QWidget *parent = nullptr);
    ~CourseDetailsScreen() override;

    const QString &slug() const { return m_slug; }
    CourseView *courseView() const { return m_course; }
    LessonsView *lessonsView() const { return m_lessons; }
    ReviewsView *reviewsView() const { return m_reviews; }
    CourseBottomActionBar *actionBar() const { return m_actionBar; }

    // A back request (Esc): pops when the router can, else goes to the main
    // tabs, so a page opened first (from a notification) leads somewhere.
    void requestBack();

protected:
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void apply(const CourseDetailsState &details);
    void retry();
    void retranslate();
    QWidget *buildCourse(const std::shared_ptr<const Course> &course);
    QWidget *buildLessons(const QList<std::shared_ptr<const CourseSection>> &sections);
    QWidget *buildReviews(const PaginatedList<std::shared_ptr<const CourseReview>> &reviews);

    state::Container &m_container;
    QString m_slug;
    QLabel *m_title;
    QLabel *m_lessonsHeading;
    QLabel *m_reviewsHeading;
    QPointer<QLabel> m_noReviews;
    CourseView *m_course;
    LessonsView *m_lessons;
    ReviewsView *m_reviews;
    CourseBottomActionBar *m_actionBar;
    state::Subscription m_details;
    state::Subscription m_freePayment;
};

#pragma once

#include <QString>

#include "core/widgets/screen_frame.h"
#include "features/courses/presentation/details/course_details_state.h"
#include "state/subscription.h"

namespace state {
class Container;
}
class CourseBottomActionBar;
class CourseDetailsSection;
class CourseDetailsSliverAppBar;
class CourseHeader;
class CourseLessonsSection;
class CourseReviewsSection;

// One course for anybody, signed in or not: the collapsing app bar with the
// cover or the video preview, the header, what it teaches and who teaches
// it, the lesson tree and the first reviews, and under them the action bar.
// Each part shows its own field of the course's details state, so each
// loads, fails and retries on its own. A favourite toggled here reloads the
// wishlist; a free enrolment, whoever started it, reloads the course.
class CourseDetailsScreen final : public ScreenFrame {
    Q_OBJECT

public:
    CourseDetailsScreen(state::Container &container, const QString &slug, QWidget *parent = nullptr);
    ~CourseDetailsScreen() override;

    const QString &slug() const { return m_slug; }
    CourseDetailsSliverAppBar *sliverAppBar() const { return m_appBar; }
    CourseHeader *header() const { return m_header; }
    CourseDetailsSection *detailsSection() const { return m_details; }
    CourseLessonsSection *lessonsSection() const { return m_lessons; }
    CourseReviewsSection *reviewsSection() const { return m_reviews; }
    CourseBottomActionBar *actionBar() const { return m_actionBar; }

    // A back request (the app bar's arrow, Esc): pops when the router can, else goes to the main
    // tabs, so a page opened first (from a notification) leads somewhere.
    void requestBack();

private:
    void apply(const CourseDetailsState &details);

    state::Container &m_container;
    QString m_slug;
    CourseDetailsSliverAppBar *m_appBar;
    CourseHeader *m_header;
    CourseDetailsSection *m_details;
    CourseLessonsSection *m_lessons;
    CourseReviewsSection *m_reviews;
    CourseBottomActionBar *m_actionBar;
    state::Subscription m_state;
    state::Subscription m_toggleFavorite;
    state::Subscription m_freePayment;
};

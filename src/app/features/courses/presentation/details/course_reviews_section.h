#pragma once

#include <memory>

#include <QString>
#include <QWidget>

#include "features/courses/presentation/details/course_details_state.h"

namespace state {
class Container;
}
template <class T> class AsyncStateWidget;
class AppTextButton;

// "Reviews" with the first reviews (at most two) or the empty note, and
// "See all" when the course has more than the page holds. Its error view's
// retry reloads the whole course.
class CourseReviewsSection final : public QWidget {
    Q_OBJECT

public:
    static constexpr qsizetype kShownReviews = 2;
    using ReviewsView = AsyncStateWidget<PaginatedList<std::shared_ptr<const CourseReview>>>;

    CourseReviewsSection(state::Container &container, const QString &slug, QWidget *parent = nullptr);

    void setValue(const CourseDetailsState::ReviewsValue &reviews);
    ReviewsView *reviewsView() const { return m_view; }
    // Null while it is not shown.
    AppTextButton *seeAllButton() const;

private:
    QWidget *build(const PaginatedList<std::shared_ptr<const CourseReview>> &page);
    void seeAll();

    state::Container &m_container;
    QString m_slug;
    ReviewsView *m_view;
};

#pragma once

#include <memory>

#include "core/widgets/screen_frame.h"
#include "features/courses/models/course_review.h"
#include "features/courses/models/course_reviews_args.h"

namespace state {
class Container;
}
template <class T> class PaginatedListWidget;
class AppFilledButton;
class ImageCache;
class QLabel;

// A course's reviews page by page; opened from the course viewer, it also
// floats the button that leads to writing one.
class CourseReviewsScreen final : public ScreenFrame {
    Q_OBJECT

public:
    using ReviewList = PaginatedListWidget<std::shared_ptr<const CourseReview>>;

    CourseReviewsScreen(state::Container &container, const CourseReviewsArgs &args, QWidget *parent = nullptr);

    ReviewList *reviewList() const { return m_list; }
    // Null unless the learner may write a review here.
    AppFilledButton *writeReviewButton() const { return m_write; }

protected:
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void placeWriteButton();
    void retranslate();

    state::Container &m_container;
    QString m_slug;
    std::shared_ptr<ImageCache> m_images;
    QLabel *m_title;
    ReviewList *m_list;
    AppFilledButton *m_write = nullptr;
};

#pragma once

#include <memory>

#include "core/widgets/screen_frame.h"
#include "features/courses/models/course.h"
#include "state/subscription.h"

namespace state {
class Container;
}
template <class T> class AsyncStateWidget;
class AppFilledButton;
class AppRatingBar;
class AppTextFormField;
class QLabel;

// Rating and text for one course: the course at the top, five stars, the
// text and the button that sends them. The rating and text are the screen's
// own; a refused review keeps both. A review that is accepted closes the
// screen, back to the list it has just reloaded.
class WriteReviewScreen final : public ScreenFrame {
    Q_OBJECT

public:
    using CourseView = AsyncStateWidget<std::shared_ptr<const Course>>;

    WriteReviewScreen(state::Container &container, const QString &slug, QWidget *parent = nullptr);
    ~WriteReviewScreen() override;

    double rating() const { return m_rating; }
    CourseView *courseView() const { return m_course; }
    AppRatingBar *ratingBar() const { return m_stars; }
    AppTextFormField *reviewField() const { return m_field; }
    AppFilledButton *submitButton() const { return m_submit; }

protected:
    void changeEvent(QEvent *event) override;

private:
    void setRating(double rating);
    void submit();
    void retranslate();

    state::Container &m_container;
    QString m_slug;
    double m_rating = 0;
    QLabel *m_title;
    CourseView *m_course;
    QLabel *m_experience;
    QLabel *m_tapHint;
    AppRatingBar *m_stars;
    QLabel *m_writeLabel;
    AppTextFormField *m_field;
    AppFilledButton *m_submit;
    state::Subscription m_details;
    state::Subscription m_feedback;
};

// The course a review is written for: cover, name, instructor and rating.
class WriteReviewCourseCard final : public QWidget {
    Q_OBJECT

public:
    WriteReviewCourseCard(state::Container &container, const Course &course, QWidget *parent = nullptr);

    // "4.5 (12)": the rating with at least one decimal and the review count.
    QString ratingText() const;

private:
    QLabel *m_rating;
};

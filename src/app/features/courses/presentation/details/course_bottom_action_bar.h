#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QCoroTask>
#include <QString>
#include <QWidget>

#include "features/courses/models/course.h"
#include "features/courses/presentation/details/course_details_state.h"

namespace state {
class Container;
}
template <class T> class AsyncStateWidget;
class AppLocalizations;

// The one next step a course offers, from its enrolment and payment state.
enum class CourseActionBarVariant { continueLearning, paymentUnderReview, enrollNow, buyCourse };
CourseActionBarVariant courseActionBarVariant(const Course &course);

// The bar under the course details: continue learning, a payment under
// review, free enrolment or buying, over the `course` field of the details
// state (loading view while it loads; error view whose retry reloads the
// whole course). Enrolling and buying pass the sign-in guard first; after a
// sign-in the course is loaded again and the step is chosen anew from what
// it offers the signed-in learner, so an owned course is never bought twice.
// The screen hands each new course value to setValue.
class CourseBottomActionBar final : public QWidget {
    Q_OBJECT

public:
    using CourseView = AsyncStateWidget<std::shared_ptr<const Course>>;

    CourseBottomActionBar(state::Container &container, const QString &slug, QWidget *parent = nullptr);

    void setValue(const CourseDetailsState::CourseValue &course);
    CourseView *courseView() const { return m_view; }
    // Nothing while no course is shown.
    std::optional<CourseActionBarVariant> variant() const;

signals:
    // After a sign-in asked for by the bar: the course is loaded again and
    // the step it offers now has been taken (or there was none to take).
    void stepTakenAfterSignIn();

protected:
    void changeEvent(QEvent *event) override;

private:
    using TextOf = QString (AppLocalizations::*)() const;

    QWidget *build(const std::shared_ptr<const Course> &course);
    QWidget *primaryBar(TextOf text, const char *name, std::function<void()> onPressed);
    QWidget *buySection(const std::shared_ptr<const Course> &course);
    void enrol();
    void buy(const std::shared_ptr<const Course> &course);
    // The bar's step, signed in or through sign-in.
    void guarded(std::function<void()> signedIn);
    QCoro::Task<> actAfterSignIn();
    void submitEnrolment();

    state::Container &m_container;
    QString m_slug;
    CourseView *m_view;
    // Puts the shown variant's text in the current language.
    std::function<void(const AppLocalizations &)> m_retranslate;
};

#pragma once

#include <chrono>

#include <QCoroTask>
#include <QString>

#include "features/courses/presentation/details/course_details_state.h"
#include "state/state.h"

// The details of one course, shared by every screen of that course. It
// stays 10 s after its last listener, so a course opened again soon shows at
// once. Each load and toggle writes only its own fields into the state that
// is current when its answer arrives; an answer for a member that was
// rebuilt or disposed meanwhile is dropped, and so is the answer of a load
// that a newer load of the same part has overtaken. A sign-in or sign-out
// loads all three parts again, for whoever is signed in now.
class CourseDetailsNotifier final : public state::Notifier<CourseDetailsState> {
public:
    static constexpr std::chrono::seconds keepAliveAfterLastListener{10};
    static constexpr qint64 sectionsPerPage = 1000;  // the whole tree at once
    static constexpr qint64 reviewsPerPage = 2;

    explicit CourseDetailsNotifier(QString slug) : m_slug(std::move(slug)) {}

    const QString &slug() const { return m_slug; }

    // course, sections and reviews loading; the toggles without an outcome.
    CourseDetailsState build() override;

    // Each loads one part into its field; none sets it to loading first, so
    // a retry keeps what is shown until the answer replaces it.
    QCoro::Task<> getCourseDetails();
    QCoro::Task<> getCourseSections();
    QCoro::Task<> getCourseReviews();

    // Flips the lecture at once; a failure restores the tree from before the
    // flip and holds the error. Nothing happens while the tree is not loaded.
    QCoro::Task<> toggleLectureCompletion(qint64 lectureId);
    // The server flips the mark; the course becomes the one it answers with,
    // or the error.
    QCoro::Task<> toggleFavorite();

    // The three loads again, for the account signed in now.
    void reload();
    // The heart after a sign-in: the course is loaded afresh for the learner,
    // and the mark is set only when that course does not carry it yet.
    QCoro::Task<> makeFavoriteAfterSignIn();

protected:
    // The three loads start once the first state is published.
    void didBuild() override;

private:
    QString m_slug;
    // Counts the loads of each part; only the newest one's answer is kept.
    quint64 m_courseLoads = 0;
    quint64 m_sectionsLoads = 0;
    quint64 m_reviewsLoads = 0;
};

// A family keyed by the course slug; auto-disposed, kept 10 s by each member.
extern const state::NotifierProviderFamily<QString, CourseDetailsNotifier> courseDetailsNotifierProvider;

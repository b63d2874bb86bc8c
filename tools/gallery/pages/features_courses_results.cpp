// What features/courses shows after a quiz and around reviews: the score,
// the reviewed answers, writing a review, and the learner's own courses
// (some started, some not, and none at all).

#include "features/courses/models/quiz_result_args.h"
#include "features/courses/presentation/my_courses_screen.h"
#include "features/courses/presentation/quiz_result_screen.h"
#include "features/courses/presentation/review_answers_screen.h"
#include "features/courses/presentation/write_review_screen.h"
#include "features/courses/presentation/widgets/empty_my_courses_view.h"
#include "gallery.h"
#include "sample_courses.h"
#include "screen_host.h"

namespace {

// Moves the screen factory into a ScreenHost with false as its first argument, the same flag
// mainScreen passes as signedIn, so these pages are built signed out. The sample courses for the
// page's language code are the host's only override.
template <class Make> QWidget *withSamples(const QString &code, Make make) {
    return new gallery::ScreenHost(false, std::move(make), {gallery::sampleCourses(code)});
}

// The two quiz result pages differ only in the response's two numbers: 12 and 8 here, 10 and 5
// below. Their screens show the screen's outcome for each pair; the trailing 1 is the same in
// both.
const gallery::Registrar quizResult{
    {QStringLiteral("quiz_result"), [](state::Container &, const QString &code) {
         return withSamples(code, [](state::Container &c) {
             return new QuizResultScreen(c, QuizResultArgs{SubmitAssignmentResponse{12, 8}, 1});
         });
     }}};

const gallery::Registrar quizResultKeepTrying{
    {QStringLiteral("quiz_result_keep_trying"), [](state::Container &, const QString &code) {
         return withSamples(code, [](state::Container &c) {
             return new QuizResultScreen(c, QuizResultArgs{SubmitAssignmentResponse{10, 5}, 1});
         });
     }}};

const gallery::Registrar reviewAnswers{
    {QStringLiteral("review_answers"), [](state::Container &, const QString &code) {
         // Takes 1, the same value the quiz result pages pass after their response.
         return withSamples(code, [](state::Container &c) { return new ReviewAnswersScreen(c, 1); });
     }}};

const gallery::Registrar writeReview{
    {QStringLiteral("course_write_review"), [](state::Container &, const QString &code) {
         // Opens the same course slug that the course viewing page uses.
         return withSamples(code,
                            [](state::Container &c) { return new WriteReviewScreen(c, QStringLiteral("data-structures-101")); });
     }}};

const gallery::Registrar myCourses{
    {QStringLiteral("my_courses"), [](state::Container &, const QString &code) {
         return withSamples(code, [](state::Container &c) { return new MyCoursesScreen(c); });
     }}};

// The empty view is built directly, with no ScreenHost and no use of the container or code. It is
// registered as Shape::widgets, while the other pages here leave the shape unset.
const gallery::Registrar myCoursesEmpty{
    {QStringLiteral("my_courses_empty"),
     [](state::Container &, const QString &) { return new EmptyMyCoursesView; }, gallery::Shape::widgets}};

} // namespace

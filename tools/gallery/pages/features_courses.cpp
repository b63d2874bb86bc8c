// What features/courses shows so far: a course's details, a course that
// could not be loaded, a quiz, a course's questions, the replies to one
// question, an attachment and the video page; a quiz's score and its
// reviewed answers, writing a review, and the learner's own courses (some
// started, some not, and none at all).

#include <QAbstractScrollArea>
#include <QDateTime>
#include <QImage>
#include <QVBoxLayout>

#include "features/courses/presentation/attachment/course_attachment_preview_screen.h"
#include "features/courses/presentation/details/course_details_screen.h"
#include "features/courses/presentation/meeting/meeting_message_bar.h"
#include "features/courses/presentation/discussions/course_discussion_replies_screen.h"
#include "features/courses/presentation/discussions/course_discussions_screen.h"
#include "features/courses/presentation/player/course_video_player_screen.h"
#include "features/courses/presentation/quiz/quiz_screen.h"
#include "features/courses/presentation/reviews/course_reviews_screen.h"
#include "features/courses/models/quiz_result_args.h"
#include "features/courses/presentation/my_courses/my_courses_screen.h"
#include "features/courses/presentation/quiz/quiz_result_screen.h"
#include "features/courses/presentation/quiz/review_answers_screen.h"
#include "features/courses/presentation/my_courses/empty_my_courses_view.h"
#include "features/courses/presentation/reviews/write_review_screen.h"
#include "gallery.h"
#include "sample_courses.h"
#include "sample_images.h"
#include "screen_host.h"
#include "state/clock.h"
#include "support/course_test_support.h"

namespace {

// All three course details pages go through here with only the slug differing; the registrations
// below pass "no-video" and "missing" for the pages without a video and with an error.
QWidget *details(const QString &code, const QString &slug) {
    return new gallery::ScreenHost(
        false, [slug](state::Container &c) { return new CourseDetailsScreen(c, slug); }, {gallery::sampleCourses(code)});
}

// What a meeting page's alert said, in the bar above the page.
QWidget *meetingMessage(state::Container &, const QString &code) {
    // The page is created without a parent and returned.
    auto *page = new QWidget;
    auto *column = new QVBoxLayout(page);
    // Zero margins make the bar reach the page's edges.
    column->setContentsMargins(0, 0, 0, 0);
    auto *bar = new MeetingMessageBar;
    bar->showMessage(code == QLatin1String("ar")
                         ? QStringLiteral("سيبدأ الاجتماع بعد خمس دقائق. أبقِ هذه الصفحة مفتوحة حتى يسمح لك المضيف بالدخول.")
                         : QStringLiteral("The meeting starts in five minutes. Keep this page open until the host lets "
                                          "you in."));
    column->addWidget(bar);
    // The stretch takes up the remaining height, so the bar stays at the top instead of being
    // spread down the page.
    column->addStretch(1);
    return page;
}

// This page is a plain function registered as widgets; it never uses the container it is given.
const gallery::Registrar meetingMessagePage{
    {QStringLiteral("meeting_message_bar"), &meetingMessage, gallery::Shape::widgets}};

const gallery::Registrar courseDetails{
    {QStringLiteral("course_details"),
     [](state::Container &, const QString &code) { return details(code, QStringLiteral("data-structures-101")); },
     gallery::Shape::screen, gallery::shortAndWideWindows()}};
const gallery::Registrar courseDetailsWithoutVideo{
    {QStringLiteral("course_details_no_video"),
     [](state::Container &, const QString &code) { return details(code, QStringLiteral("no-video")); },
     gallery::Shape::screen, gallery::shortAndWideWindows()}};
// The error page passes neither a shape nor a window list, unlike the two other details pages.
const gallery::Registrar courseDetailsError{
    {QStringLiteral("course_details_error"),
     [](state::Container &, const QString &code) { return details(code, QStringLiteral("missing")); }}};

// The video page while its source opens (the gallery has no GL display to
// play on): the spinner and the back button on black.
const gallery::Registrar videoPlayerOpening{
    {QStringLiteral("course_video_player"), [](state::Container &, const QString &) {
         return new gallery::ScreenHost(false, [](state::Container &c) {
             // The page is given a local address and no value for its optional argument.
             return new CourseVideoPlayerScreen(c, QStringLiteral("http://127.0.0.1:9/lesson.mp4"), std::nullopt);
         });
     }}};

const gallery::Registrar quiz{
    {QStringLiteral("quiz"), [](state::Container &, const QString &code) {
         return new gallery::ScreenHost(
             false,
             [](state::Container &c) {
                 // The quiz is built with 1, 30 and no optional value.
                 auto *screen = new QuizScreen(c, 1, 30, std::nullopt);
                 // The choice "option_2" is selected under 1 before the page is shown, so the quiz
                 // appears with an answer already chosen.
                 screen->select(1, QStringLiteral("option_2"));
                 return screen;
             },
             {gallery::sampleCourses(code)});
     }}};

const gallery::Registrar courseDiscussions{
    {QStringLiteral("course_discussions"), [](state::Container &, const QString &code) {
         return new gallery::ScreenHost(
             false,
             [](state::Container &c) {
                 return new CourseDiscussionsScreen(c, CourseDiscussionsArgs{QStringLiteral("data-structures-101")});
             },
             {gallery::sampleCourses(code)});
     }}};

const gallery::Registrar courseDiscussionReplies{
    {QStringLiteral("course_discussion_replies"), [](state::Container &, const QString &code) {
         const bool arabic = code == QLatin1String("ar");
         // The question is built here instead of fetched, because the replies screen takes it in
         // its arguments; it has no replies and is dated two days before FakeClock's current time,
         // in ISO form.
         const auto question = CourseDiscussion::fromJson(course_test::discussionJson(
             1,
             arabic ? "لماذا تحتاج القائمة المترابطة إلى مؤشر رأس؟" : "Why does a linked list need a head pointer?",
             arabic ? "مريم سمير" : "Mariam Samir", gallery::sampleImageUrl(QStringLiteral("avatar_2.png")).toStdString(),
             state::FakeClock().now().addDays(-2).toString(Qt::ISODate).toStdString(),
             course_test::json::array()));
         return new gallery::ScreenHost(
             false,
             [question](state::Container &c) {
                 // The question's own id is passed alongside the question itself and the course
                 // slug.
                 return new CourseDiscussionRepliesScreen(
                     c, CourseDiscussionRepliesArgs{question->id, QStringLiteral("data-structures-101"), question});
             },
             {gallery::sampleCourses(code)});
     }}};

const gallery::Registrar attachmentPreview{
    {QStringLiteral("course_attachment_preview"), [](state::Container &, const QString &code) {
         // The title follows the language, but both languages preview the same sample PDF.
         const QString title = code == QLatin1String("ar") ? QStringLiteral("3. مخطط الدورة (PDF)")
                                                           : QStringLiteral("3. Course outline (PDF)");
         return new gallery::ScreenHost(false, [title](state::Container &c) {
             return new CourseAttachmentPreviewScreen(c, gallery::sampleImageUrl(QStringLiteral("lecture_notes.pdf")),
                                                      title);
         });
     },
     gallery::Shape::screen,
     {},
     [](QWidget *page) {
         // The document's pages are drawn on the viewer's own threads: settled
         // once the first one shows its dark text.
         const auto *screen = page->findChild<CourseAttachmentPreviewScreen *>();
         // If the screen is not found yet or is still loading, the page is not settled.
         if (!screen || screen->shown() == CourseAttachmentPreviewScreen::Shown::loading) return false;
         // Any state other than a shown document is final, so there is nothing more to wait for.
         if (screen->shown() != CourseAttachmentPreviewScreen::Shown::document) return true;
         const auto *view = screen->findChild<QAbstractScrollArea *>();
         // A document with no scroll area has nothing to sample, so it counts as settled.
         if (!view) return true;
         // The viewport is grabbed as drawn now, because the document's pages arrive later from
         // the viewer's threads.
         const QImage shot = view->viewport()->grab().toImage();
         // Every second pixel of every second row is sampled, a quarter of the image: an 800 by
         // 600 viewport gives 400 times 300, that is 120000 checks, and the first gray value below
         // 64 out of 255 ends the wait.
         for (int y = 0; y < shot.height(); y += 2)
             for (int x = 0; x < shot.width(); x += 2)
                 if (qGray(shot.pixel(x, y)) < 64) return true;
         // Without any dark pixel the page is still blank, so the check keeps waiting.
         return false;
     }}};

// The factory is moved into a host that carries the sample courses for the code, as most pages
// below need.
template <class Make> QWidget *withSamples(const QString &code, Make make) {
    return new gallery::ScreenHost(false, std::move(make), {gallery::sampleCourses(code)});
}

const gallery::Registrar quizResult{
    {QStringLiteral("quiz_result"), [](state::Container &, const QString &code) {
         return withSamples(code, [](state::Container &c) {
             // The two result pages differ only in the response values passed, {12, 8} here and
             // {10, 5} on the keep-trying page; both pass 1 as the second argument.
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
         // The review screen is built from 1 alone and reads the rest through the sample courses.
         return withSamples(code, [](state::Container &c) { return new ReviewAnswersScreen(c, 1); });
     }}};

const gallery::Registrar writeReview{
    {QStringLiteral("course_write_review"), [](state::Container &, const QString &code) {
         return withSamples(code,
                            [](state::Container &c) { return new WriteReviewScreen(c, QStringLiteral("data-structures-101")); });
     }}};

const gallery::Registrar myCourses{
    {QStringLiteral("my_courses"), [](state::Container &, const QString &code) {
         return withSamples(code, [](state::Container &c) { return new MyCoursesScreen(c); });
     }}};

// The empty view is built directly, with no host, no container and no sample data.
const gallery::Registrar myCoursesEmpty{
    {QStringLiteral("my_courses_empty"),
     [](state::Container &, const QString &) { return new EmptyMyCoursesView; }, gallery::Shape::widgets}};

const gallery::Registrar courseReviews{
    {QStringLiteral("course_reviews"), [](state::Container &, const QString &code) {
         return withSamples(code, [](state::Container &c) {
             // The reviews screen gets the course slug together with a true flag.
             return new CourseReviewsScreen(c, CourseReviewsArgs{QStringLiteral("data-structures-101"), true});
         });
     }}};

} // namespace

/*
 * Supplies the gallery with a CoursesRepository that answers from fixed JSON in English or Arabic,
 * in place of any network. sampleCourses returns an override of coursesRepositoryProvider whose
 * factory builds a SampleCourses for the chosen language. Each read method builds its JSON with
 * the course_test helpers and parses it with the models' fromJson functions, so screens receive
 * ordinary model objects. The slug "missing" makes the detail, section, review and discussion
 * reads fail with the ErrorHandler from notFound, and every write method fails the same way, so
 * error states can be shown too. Discussion times are set relative to the FakeClock's starting
 * point.
 */
#include "sample_courses.h"

#include <stdexcept>

#include <QDateTime>

#include "state/clock.h"

#include "core/api/error_handler.h"
#include "features/courses/data/courses_repository.h"
#include "sample_images.h"
#include "support/course_test_support.h"

namespace gallery {

namespace {

using course_test::json;

// Names in the page's language.
struct SampleText {
    // The English text, returned by say when the page is not Arabic.
    const char *en;
    // The Arabic text, returned by say only for the "ar" language code.
    const char *ar;
};

class SampleCourses final : public CoursesRepository {
public:
    explicit SampleCourses(bool arabic) : m_arabic(arabic) {}

    // The learner's courses at every kind of progress.
    QCoro::Task<PaginatedList<std::shared_ptr<const Course>>> getMyCourses(GetMyCoursesParams) override {
        // There is one progress value per entry in names, read by position. The first course gets
        // 0, then 12.5, 45, 100 and 0, so not started, partway and finished cards all appear.
        const double progress[] = {0, 12.5, 45, 100, 0};
        json items = json::array();
        for (const SampleText &name : names) {
            // items.size() is read before the push, so the slugs run from "sample-0" to
            // "sample-4", and the same index picks the progress.
            json course = course_test::courseJson("sample-" + std::to_string(items.size()), say(name), say(teacher));
            course["progress"] = progress[items.size()];
            items.push_back(course);
        }
        co_return PaginatedList<std::shared_ptr<const Course>>::fromJson(course_test::pageJson(items), Course::fromJson);
    }
    QCoro::Task<PaginatedList<std::shared_ptr<const Course>>> getCourses(GetCoursesParams params) override {
        // The category named by kCategoryWithoutCourses gets a valid empty page; every other
        // category gets the same five courses.
        if (params.categoryId == kCategoryWithoutCourses)
            co_return PaginatedList<std::shared_ptr<const Course>>::fromJson(course_test::pageJson(json::array()),
                                                                            Course::fromJson);
        co_return page();
    }
    // The layout params are ignored and the same five-course page comes back.
    QCoro::Task<PaginatedList<std::shared_ptr<const Course>>> getPaginatedCourses(GetLayoutDataParams) override {
        co_return page();
    }
    QCoro::Task<std::shared_ptr<const Course>> getCourseDetails(QString slug) override {
        // The slug "missing" makes the awaited task fail with the not-found ErrorHandler.
        if (slug == QLatin1String("missing")) throw notFound();
        // Any other slug opens the first course's name under the slug as given, so a page can ask
        // for any slug it likes.
        json course = course_test::courseJson(slug.toStdString(), say(names[0]), say(teacher));
        course["short_description"] = say({"Arrays, lists, stacks and trees, with their costs.",
                                           "المصفوفات والقوائم والمكدسات والأشجار وتكلفة كل منها."});
        course["what_learn"] = "<p>" + say({"Memory, pointers and the standard library.",
                                            "الذاكرة والمؤشرات والمكتبة القياسية."}) + "</p>";
        course["language"] = say({"Arabic", "العربية"});
        course["duration"] = say({"8h 20m", "٨ ساعات و٢٠ دقيقة"});
        // The course without an introduction shows only its cover.
        if (slug == QLatin1String("no-video")) {
            course["video_cover"] = nullptr;
            course["qualities"] = nullptr;
        }
        co_return Course::fromJson(course);
    }
    QCoro::Task<QList<std::shared_ptr<const CourseSection>>> getCourseSections(GetCourseSectionsParams params) override {
        if (params.slug == QLatin1String("missing")) throw notFound();
        // Two sections of three lectures each. Lectures 3, 5 and 6 pass an explicit type
        // (attachment, assignment, zoom_meeting), while the rest use lectureJson's default type.
        const json tree = json::array(
            {course_test::sectionJson(1, say({"Getting started", "البداية"}),
                                      json::array({course_test::lectureJson(1, say({"Welcome and course plan", "مرحبًا وخطة الدورة"})),
                                                   course_test::lectureJson(2, say({"Arrays and linked lists", "المصفوفات والقوائم المترابطة"})),
                                                   course_test::lectureJson(3, say({"Course outline (PDF)", "مخطط الدورة (PDF)"}), "attachment")})),
             course_test::sectionJson(2, say({"Core ideas", "الأفكار الأساسية"}),
                                      json::array({course_test::lectureJson(4, say({"Stacks and queues", "المكدسات والطوابير"})),
                                                   course_test::lectureJson(5, say({"Section quiz", "اختبار القسم"}), "assignment"),
                                                   course_test::lectureJson(6, say({"Live review session", "جلسة مراجعة مباشرة"}), "zoom_meeting")}))});
        co_return jsonread::list(tree, "data", CourseSection::fromJson);
    }
    // The demo's quote: a fifth off with a coupon, tax on what is left.
    QCoro::Task<std::shared_ptr<const CoursePrice>> getCoursePrice(GetCoursePriceParams params) override {
        // With a coupon, the discount is 100: 400 before tax, 56 tax and a total of 456. Without
        // one: 500, 70 and 570, and coupon_code is JSON null.
        const double discount = params.coupon ? 100 : 0;
        co_return CoursePrice::fromJson(json{{"original_price", 500},
                                             {"discounted_price", discount},
                                             {"price_before_tax", 500 - discount},
                                             {"tax_value", (500 - discount) * 0.14},
                                             {"coupon_code", params.coupon ? json(params.coupon->toStdString()) : json()},
                                             {"total_price", (500 - discount) * 1.14}});
    }
    // The co_return makes this function a coroutine, so the thrown ErrorHandler is stored in the
    // task and reaches whoever awaits it. The other write methods below work the same way.
    QCoro::Task<ToggleFavoriteResponse> toggleFavorite(ToggleFavoriteParams) override {
        throw notFound();
        co_return ToggleFavoriteResponse{};
    }
    QCoro::Task<std::shared_ptr<const ToggleLectureCompletionResponse>>
    toggleLectureCompletion(ToggleLectureCompletionParams) override {
        throw notFound();
        co_return {};
    }
    QCoro::Task<WatchTimeResponse> updateWatchTime(QString, WatchTimeParams) override {
        throw notFound();
        co_return WatchTimeResponse{};
    }
    QCoro::Task<PaginatedList<std::shared_ptr<const CourseReview>>>
    getCourseReviews(GetCourseReviewsParams params) override {
        // The second review has a 3.5 rating and a null comment, so a rating-only review appears.
        // The remaining pageJson arguments fill in the paging fields.
        if (params.slug == QLatin1String("missing")) throw notFound();
        const json reviews = course_test::pageJson(
            json::array({course_test::reviewJson(1, say({"Salma Hassan", "سلمى حسن"}), 5,
                                                 say({"Clear explanations and good examples.", "شرح واضح وأمثلة جيدة."})),
                         course_test::reviewJson(2, say({"Youssef Adel", "يوسف عادل"}), 3.5, nullptr)}),
            1, 6, 2, 12);
        co_return PaginatedList<std::shared_ptr<const CourseReview>>::fromJson(reviews, CourseReview::fromJson);
    }

    QCoro::Task<PaginatedList<std::shared_ptr<const QuizQuestion>>>
    getAssignmentQuestions(GetAssignmentQuestionsParams) override {
        // The second question has only two options, with options 3 and 4 null, so a true/false
        // question appears. answer holds the key of the correct option.
        const json questions = json::array(
            {{{"id", 1}, {"question", say({"Which structure serves items first in, first out?", "أي هيكل يخدم العناصر بترتيب الوصول؟"})},
              {"option_1", say({"Stack", "المكدس"})}, {"option_2", say({"Queue", "الطابور"})},
              {"option_3", say({"Tree", "الشجرة"})}, {"option_4", say({"Graph", "المخطط"})}, {"answer", "option_2"}},
             {{"id", 2}, {"question", say({"An array index starts at zero.", "يبدأ فهرس المصفوفة من الصفر."})},
              {"option_1", say({"True", "صحيح"})}, {"option_2", say({"False", "خطأ"})},
              {"option_3", nullptr}, {"option_4", nullptr}, {"answer", "option_1"}}});
        co_return PaginatedList<std::shared_ptr<const QuizQuestion>>::fromJson(course_test::pageJson(questions),
                                                                               QuizQuestion::fromJson);
    }
    QCoro::Task<SubmitAssignmentResponse> submitAssignment(SubmitAssignmentParams) override {
        throw notFound();
        co_return SubmitAssignmentResponse{};
    }

    QCoro::Task<PaginatedList<std::shared_ptr<const CourseDiscussion>>>
    getCourseDiscussions(GetCourseDiscussionsParams params) override {
        if (params.slug == QLatin1String("missing")) throw notFound();
        // Four replies with ids 11 to 14 by authors 0 to 3, all dated one hour back. Reply 12 has
        // no picture, and reply 14 repeats the first text.
        const json replies = json::array({reply(11, replyTexts[0], 0, "avatar_1.png"), reply(12, replyTexts[1], 1, nullptr),
                                          reply(13, replyTexts[2], 2, "avatar_3.png"),
                                          reply(14, replyTexts[0], 3, "avatar_2.png")});
        // The first question is by authors[4], two days back, and carries the four replies. The
        // second is by authors[1], has no avatar, is three hours back and has no replies.
        const json questions = json::array(
            {course_test::discussionJson(1, say({"Why does a linked list need a head pointer?", "لماذا تحتاج القائمة المترابطة إلى مؤشر رأس؟"}),
                                         say(authors[4]), sampleAvatar("avatar_2.png"), ago(2 * 24 * 3600), replies),
             course_test::discussionJson(2, say({"Is the second quiz open all week?", "هل الاختبار الثاني متاح طوال الأسبوع؟"}),
                                         say(authors[1]), nullptr, ago(3 * 3600), json::array())});
        co_return PaginatedList<std::shared_ptr<const CourseDiscussion>>::fromJson(course_test::pageJson(questions),
                                                                                    CourseDiscussion::fromJson);
    }
    QCoro::Task<PaginatedList<std::shared_ptr<const CourseDiscussion>>>
    getCourseDiscussionReplies(GetCourseDiscussionRepliesParams) override {
        // The replies call ignores its params and returns only the first three replies, with the
        // same ids as those embedded in the first question.
        const json replies = json::array({reply(11, replyTexts[0], 0, "avatar_1.png"), reply(12, replyTexts[1], 1, nullptr),
                                          reply(13, replyTexts[2], 2, "avatar_3.png")});
        co_return PaginatedList<std::shared_ptr<const CourseDiscussion>>::fromJson(course_test::pageJson(replies),
                                                                                    CourseDiscussion::fromJson);
    }
    QCoro::Task<Message> addCourseDiscussion(AddCourseDiscussionParams) override {
        throw notFound();
        co_return Message{};
    }
    // Eight of twelve: one wrong without a pick, one wrong with no correct
    // option to show.
    QCoro::Task<ReviewAssignmentResponse> getAssignmentAnswers(qint64) override {
        // Builds one reviewed answer. It captures this for say, and every answer carries the same
        // created_at.
        const auto answer = [this](const SampleText &question, const json &correct, const json &selected, bool right) {
            return json{{"question", say(question)},
                        {"correct_option", correct},
                        {"selected_option", selected},
                        {"is_correct", right},
                        {"created_at", "2026-12-01T10:00:00Z"}};
        };
        // The result totals of 12, 8 and 4 are fixed values, not counted from the list. The list
        // has four answers: one right, one wrong with a pick, one with a null pick, and one whose
        // correct option is an empty string.
        const json data = {
            {"result", {{"assignment", say({"Section quiz", "اختبار القسم"})}, {"total_questions", 12}, {"correct_answers", 8}, {"incorrect_answers", 4}}},
            {"answers",
             json::array({answer({"Which structure serves items first in, first out?", "أي هيكل يخدم العناصر بترتيب الوصول؟"},
                                 say({"Queue", "الطابور"}), say({"Queue", "الطابور"}), true),
                          answer({"An array index starts at zero.", "يبدأ فهرس المصفوفة من الصفر."}, say({"True", "صحيح"}),
                                 say({"False", "خطأ"}), false),
                          answer({"Which tree keeps its keys in order?", "أي شجرة تحفظ مفاتيحها مرتبة؟"},
                                 say({"Binary search tree", "شجرة البحث الثنائية"}), nullptr, false),
                          answer({"A hash table looks keys up in constant time on average.", "يبحث جدول التجزئة عن المفاتيح في زمن ثابت في المتوسط."},
                                 "", say({"False", "خطأ"}), false)})}};
        co_return ReviewAssignmentResponse::fromJson(data);
    }
    QCoro::Task<QString> addCourseReview(AddCourseReviewParams) override {
        throw notFound();
        co_return QString();
    }

private:
    // Read by the author index passed to reply (0 to 3) and directly for the two discussion
    // questions (4 and 1).
    static constexpr SampleText authors[] = {
        {"Salma Hassan", "سلمى حسن"}, {"Youssef Adel", "يوسف عادل"}, {"Nour Ali", "نور علي"},
        {"Omar Khaled", "عمر خالد"}, {"Mariam Samir", "مريم سمير"},
    };
    static constexpr SampleText replyTexts[] = {
        {"It marks where the list starts, so you can walk it.", "يحدد بداية القائمة لتتمكن من المرور عليها."},
        {"Without it the first node is lost.", "بدونه تضيع العقدة الأولى."},
        {"See lesson 2 at minute 14.", "راجع الدرس الثاني عند الدقيقة ١٤."},
    };
    // Before the gallery's clock, which starts where a fake clock does.
    static std::string ago(qint64 seconds) {
        // A fresh FakeClock is built on each call. For example, ago(3600) gives the ISO text for
        // one hour before its starting time.
        return state::FakeClock().now().addSecs(-seconds).toString(Qt::ISODate).toStdString();
    }
    // Turns a sample file name into its image URL as a JSON string.
    static json sampleAvatar(const char *name) { return sampleImageUrl(QString::fromLatin1(name)).toStdString(); }
    // A null image becomes a JSON null avatar. Every reply is dated one hour back.
    json reply(int id, const SampleText &text, int author, const char *image) const {
        return course_test::discussionJson(id, say(text), say(authors[author]), image ? sampleAvatar(image) : json(nullptr),
                                           ago(3600));
    }

    // The one teacher named on every sample course.
    static constexpr SampleText teacher{"Eng. Mona Adel", "م. منى عادل"};
    // Five courses. getMyCourses reads its progress array by the same positions, so the two must
    // stay the same length.
    static constexpr SampleText names[] = {
        {"Data Structures 101", "هياكل البيانات ١٠١"},
        {"Introduction to Programming with Python", "مقدمة في البرمجة بلغة بايثون"},
        {"Calculus I", "التفاضل والتكامل ١"},
        {"Physics: Mechanics", "الفيزياء: الميكانيكا"},
        {"Academic English Writing", "الكتابة الأكاديمية باللغة الإنجليزية"},
    };

    // Arabic text is returned only when the repository was built for "ar".
    std::string say(const SampleText &text) const { return m_arabic ? text.ar : text.en; }

    // The five courses in order, with slugs "sample-0" to "sample-4" and no progress set.
    PaginatedList<std::shared_ptr<const Course>> page() const {
        json items = json::array();
        for (const SampleText &name : names)
            items.push_back(course_test::courseJson("sample-" + std::to_string(items.size()), say(name), say(teacher)));
        return PaginatedList<std::shared_ptr<const Course>>::fromJson(course_test::pageJson(items), Course::fromJson);
    }
    // Wraps a runtime_error through ErrorHandler::handle. The callers throw the value that comes
    // back.
    static ErrorHandler notFound() {
        return ErrorHandler::handle(std::make_exception_ptr(std::runtime_error("not in the gallery")));
    }

    // Set once from the language code and read by every call to say.
    bool m_arabic;
};

} // namespace

// The language is worked out once and captured. The factory ignores its Ref and builds a new
// SampleCourses each time the provider is created.
state::Override sampleCourses(const QString &languageCode) {
    const bool arabic = languageCode == QLatin1String("ar");
    return coursesRepositoryProvider.overrideWith([arabic](state::Ref) -> std::shared_ptr<CoursesRepository> {
        return std::make_shared<SampleCourses>(arabic);
    });
}

} // namespace gallery

/*
 * Serves the course catalogue of an in-memory demo backend. It builds JSON for course lists,
 * course details, sections and lectures, reviews, price quotes, the home page's sections and the
 * university drill-down, all from fixed seed tables, and serves placeholder SVG pictures for them.
 * registerCatalogueRoutes makes one shared CatalogueState holding each account's Learner record
 * and the reviews written during the run. Every catalogue route locks that state's mutex, turns
 * the request into an Ask (language, origin, signed-in learner) and passes it to the JSON
 * builders. The returned Ledger reads and changes the same state under the same mutex, so
 * enrolments made through it show up in these routes at once.
 */
#include "seed/catalogue.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "language.h"
#include "seed/accounts.h"
#include "seed/quizzes.h"
#include "support/fixture_server.h"

namespace norvelanta::demo {
namespace {

using Json = nlohmann::ordered_json;
using fixture::Reply;
using fixture::Request;

// ---- seed ------------------------------------------------------------------

struct Named {
    // For categories, ids below 10 are top-level and an id of 10 or more is a subcategory whose id
    // / 10 is its parent. For example, 21 and 22 sit under 2, which is how /sub-categories picks
    // them.
    int id;
    // Holds the English and Arabic forms; say() picks one by the request's language.
    Text name;
    // The fill colour of the SVG placeholder that pictureNamed draws for this entry.
    const char *colour;
};

// The list is a function-local static, built on first use and never changed. The pointers that
// named() hands out therefore stay valid for the whole run.
const std::vector<Named> &categories() {
    static const std::vector<Named> list = {
        {1, {"Computer Science", "علوم الحاسب"}, "#1E3A8A"},
        {2, {"Mathematics", "الرياضيات"}, "#7C3AED"},
        {3, {"Sciences", "العلوم"}, "#059669"},
        {4, {"Business", "إدارة الأعمال"}, "#D97706"},
        {5, {"Languages", "اللغات"}, "#DB2777"},
        // Subcategories, each under the one of its tens.
        {11, {"Programming", "البرمجة"}, "#2563EB"},
        {12, {"Algorithms", "الخوارزميات"}, "#1D4ED8"},
        {21, {"Calculus", "التفاضل والتكامل"}, "#8B5CF6"},
        {22, {"Discrete Mathematics", "الرياضيات المتقطعة"}, "#6D28D9"},
        {31, {"Physics", "الفيزياء"}, "#10B981"},
        {32, {"Chemistry", "الكيمياء"}, "#047857"},
        {41, {"Accounting", "المحاسبة"}, "#F59E0B"},
        {51, {"English", "اللغة الإنجليزية"}, "#EC4899"},
    };
    return list;
}

// These ids are the hundreds digit of college ids. They are what courses list in `universities`
// and what the `universities[i]` filter matches.
const std::vector<Named> &universities() {
    static const std::vector<Named> list = {
        {1, {"Cairo University", "جامعة القاهرة"}, "#B91C1C"},
        {2, {"Ain Shams University", "جامعة عين شمس"}, "#0E7490"},
        {3, {"Alexandria University", "جامعة الإسكندرية"}, "#4338CA"},
        {4, {"Mansoura University", "جامعة المنصورة"}, "#15803D"},
    };
    return list;
}

// Colleges of the universities: the hundreds of an id name its university.
// A course tagged with stage tag t is in college t / 10, stage t % 10.
struct College {
    // The hundreds digit is the university: 202 belongs to university 2, and /colleges filters
    // with college.id / 100. The id times ten plus a stage number gives the stage tags stored on
    // courses.
    int id;
    Text name;
    // /colleges/education-stage/<id> answers with the list 1, 2, ..., stages. For example, college
    // 101 gives [1, 2, 3, 4, 5].
    int stages;  // stages 1 to this
};

const std::vector<College> &colleges() {
    static const std::vector<College> list = {
        {101, {"Faculty of Engineering", "كلية الهندسة"}, 5},
        {102, {"Faculty of Computers and Artificial Intelligence", "كلية الحاسبات والذكاء الاصطناعي"}, 4},
        {201, {"Faculty of Science", "كلية العلوم"}, 4},
        {202, {"Faculty of Commerce", "كلية التجارة"}, 4},
        {301, {"Faculty of Arts", "كلية الآداب"}, 4},
        {401, {"Faculty of Pharmacy", "كلية الصيدلة"}, 5},
    };
    return list;
}

// Three banners of the carousel (the last leads nowhere) and the wide one.
struct BannerSeed {
    // Also names the banner's picture, "banner-<id>.svg".
    int id;
    Text name;
    // bannerJson leaves the "url" key out entirely when this is null, rather than sending null.
    const char *url;  // null: none
    // When null, bannerJson leaves out "course_slug" as well. When set, it should be a slug that
    // courseBySlug knows.
    const char *courseSlug;  // null: none
    const char *colour;
};

// homeSectionData puts the entries with ids 1 to 3 in the carousel and uses the vector's last
// entry as the single wide banner. The wide banner must therefore stay last, and carousel ids must
// stay at 3 or below.
const std::vector<BannerSeed> &banners() {
    static const std::vector<BannerSeed> list = {
        {1, {"New term, new skills", "فصل جديد ومهارات جديدة"}, "https://norvelanta.example/offers", nullptr, "#1E3A8A"},
        {2, {"Learn from your university's teachers", "تعلّم مع أساتذة جامعتك"}, "https://norvelanta.example/teachers",
         "data-structures-101", "#7C3AED"},
        {3, {"Study offline", "ذاكر دون اتصال"}, nullptr, "calculus-1", "#059669"},
        {4, {"Free courses every week", "دورات مجانية كل أسبوع"}, "https://norvelanta.example/free", nullptr, "#D97706"},
    };
    return list;
}

struct Teacher {
    // courseJson finds a teacher by indexing teachers()[teacher - 1]. So ids must run 1, 2, 3, ...
    // in vector order, and a course's teacher must be within that range.
    int id;
    Text name;
    const char *email;
    // "full_phone" is phoneKey followed directly by phone, with no separator. For example, "+20"
    // and "1112223334" join into "+201112223334".
    const char *phoneKey;
    const char *phone;
    // Sent unchanged as the instructor's "ratings"; course reviews do not affect it.
    double ratings;
    const char *colour;
};

const std::vector<Teacher> &teachers() {
    static const std::vector<Teacher> list = {
        {1, {"Dr. Karim Nabil", "د. كريم نبيل"}, "karim.nabil@physics.example", "+20", "1112223334", 4.8, "#10B981"},
        {2, {"Eng. Mona Adel", "م. منى عادل"}, "mona.adel@math.example", "+966", "501234567", 4.6, "#F59E0B"},
        {3, {"Dr. Laila Farouk", "د. ليلى فاروق"}, "laila.farouk@norvelanta.example", "+20", "1223344556", 4.4,
         "#6366F1"},
        {4, {"Omar Said", "عمر سعيد"}, "omar.said@norvelanta.example", "+20", "1098765432", 4.7, "#EF4444"},
        {5, {"Dr. Hana Mostafa", "د. هناء مصطفى"}, "hana.mostafa@norvelanta.example", "+971", "501112233", 3.9,
         "#0EA5E9"},
    };
    return list;
}

// How a course shows its introduction video.
enum class Intro { none, emptyText, plain, withQualities };
// The state of a lecture's quiz.
// Open: 30 minutes left when asked; lastMinute: 60 seconds left.
enum class Quiz { open, lastMinute, closed, upcoming };

struct CourseSeed {
    // Other ids are derived from this one. Lecture n is id * 100 + n, section s (0-based) is id *
    // 10 + s + 1, and seeded review i is id * 100 + i + 1. Course 6's third lecture is therefore
    // 603.
    int id;
    // The key in every per-learner map (favourites, enrolments, progress, watch time) and the path
    // part of the slug routes. Video, file and meeting addresses are also built from it.
    const char *slug;
    Text name;
    Text summary;
    // Lectures 2, 4, 5 and 8 take their titles from these, in order. All four also go into the
    // "what_learn" HTML list.
    Text topics[4];  // the lectures' subjects
    // A top-level category id. coursesIn counts a course under both this and its subCategory.
    int category;
    // Compared as an optional. A course with none never equals any number, so it is left out
    // whenever a subcategory_id filter is given.
    std::optional<int> subCategory;
    // An empty list here, or in colleges or stages, means the course only shows when no filter on
    // that list is set. meets() and inStage() find nothing to match in an empty list.
    std::vector<int> universities;
    std::vector<int> colleges;
    // Each tag is college * 10 + stage. For example, 1022 is stage 2 of college 102.
    std::vector<int> stages;
    bool isFree;
    // For a free course this is 0, and quoteOf also prices any course with isFree at 0.
    double price;
    // Sent as "instead_of_price", or null when absent.
    std::optional<double> formerPrice;
    bool popular;
    bool trending;
    // How the intro video is shown. none sends a null "video_cover", emptyText sends an empty
    // string, plain sends the .mp4 address, and withQualities also sends a qualities map. The
    // value also decides which of lectures 1 and 2 get a qualities map.
    Intro intro;
    // The number of generated reviews. Their ratings, authors, texts and days all derive from this
    // course's id and each review's index, so they come out the same on every request.
    int reviews;  // 0 to 12
    // A 1-based position in teachers(), used directly as an index.
    int teacher;
    // Sent unchanged as "enrollments_count". Enrolments recorded during the run do not raise it.
    int enrolments;
    Text duration;
    // The quiz state of lectures 4 and 7. Lecture 8's quiz is shown closed regardless of this
    // value. open means 30 minutes are left when asked, lastMinute 60 seconds, closed a fixed past
    // start, and upcoming a start 72 hours later.
    Quiz quiz;
    const char *level;
    const char *updated;
};

// Vector order matters. The course lists, /my-courses and /favorites follow it, and the top-rated
// sort keeps it for ties. Slugs must be unique because courseBySlug returns the first match.
const std::vector<CourseSeed> &courses() {
    static const std::vector<CourseSeed> list = {
        {1, "data-structures-101", {"Data Structures 101", "هياكل البيانات 101"},
         {"Arrays, lists, stacks, queues, trees and hash tables, with their costs.",
          "المصفوفات والقوائم والمكدسات والطوابير والأشجار وجداول التجزئة وتكلفة كل منها."},
         {{"Arrays and linked lists", "المصفوفات والقوائم المترابطة"},
          {"Stacks and queues", "المكدسات والطوابير"},
          {"Binary search trees", "أشجار البحث الثنائية"},
          {"Hash tables", "جداول التجزئة"}},
         1, 11, {1, 2}, {102, 201}, {1022, 2012}, false, 450, 600, true, true, Intro::withQualities, 12, 2, 1840,
         {"8h 20m", "8 ساعات و20 دقيقة"}, Quiz::open, "beginner", "2026-12-10T08:30:00.000000Z"},
        {2, "algorithms-design", {"Design of Algorithms", "تصميم الخوارزميات"},
         {"Divide and conquer, greedy choices and dynamic programming, step by step.",
          "فرّق تسد والاختيار الجشع والبرمجة الديناميكية خطوة بخطوة."},
         {{"Divide and conquer", "فرّق تسد"},
          {"Greedy algorithms", "الخوارزميات الجشعة"},
          {"Dynamic programming", "البرمجة الديناميكية"},
          {"Graphs and shortest paths", "الرسوم البيانية وأقصر المسارات"}},
         1, 12, {1}, {102}, {1023}, false, 550, std::nullopt, false, true, Intro::plain, 5, 2, 760,
         {"10h 05m", "10 ساعات و5 دقائق"}, Quiz::closed, "intermediate", "2026-11-28T12:00:00.000000Z"},
        {3, "intro-programming-python", {"Introduction to Programming with Python", "مقدمة في البرمجة بلغة بايثون"},
         {"Your first programs: values, decisions, loops and functions.",
          "برامجك الأولى: القيم والقرارات والتكرار والدوال."},
         {{"Values and variables", "القيم والمتغيرات"},
          {"Making decisions", "اتخاذ القرارات"},
          {"Loops", "التكرار"},
          {"Functions", "الدوال"}},
         1, 11, {1, 3, 4}, {102, 301}, {1021, 3011}, true, 0, std::nullopt, true, false, Intro::withQualities, 9, 4,
         5210, {"5h 45m", "5 ساعات و45 دقيقة"}, Quiz::upcoming, "beginner", "2026-12-01T09:15:00.000000Z"},
        {4, "calculus-1", {"Calculus I", "التفاضل والتكامل 1"},
         {"Limits, derivatives and integrals with worked examples.",
          "النهايات والمشتقات والتكاملات بأمثلة محلولة."},
         {{"Limits", "النهايات"},
          {"Derivatives", "المشتقات"},
          {"Applications of derivatives", "تطبيقات المشتقات"},
          {"Integrals", "التكاملات"}},
         2, 21, {1, 2, 3}, {101, 201, 301}, {1011, 2011, 3011}, false, 300, 400, true, false, Intro::none, 7, 1,
         2390, {"9h 10m", "9 ساعات و10 دقائق"}, Quiz::open, "beginner", "2026-10-15T10:00:00.000000Z"},
        {5, "discrete-mathematics", {"Discrete Mathematics", "الرياضيات المتقطعة"},
         {"Logic, sets, counting and graphs for computer science students.",
          "المنطق والمجموعات والعد والرسوم البيانية لطلاب علوم الحاسب."},
         {{"Propositional logic", "منطق القضايا"},
          {"Sets and relations", "المجموعات والعلاقات"},
          {"Counting", "العد"},
          {"Graphs", "الرسوم البيانية"}},
         2, 22, {2}, {201}, {2012}, false, 350, 350, false, false, Intro::plain, 3, 3, 410,
         {"7h 00m", "7 ساعات"}, Quiz::closed, "intermediate", "2026-09-20T14:45:00.000000Z"},
        {6, "physics-mechanics", {"Physics: Mechanics", "الفيزياء: الميكانيكا"},
         {"Motion, forces, energy and momentum, with experiments you can repeat at home.",
          "الحركة والقوى والطاقة وكمية الحركة مع تجارب يمكنك إعادتها في المنزل."},
         {{"Motion in one dimension", "الحركة في بعد واحد"},
          {"Newton's laws", "قوانين نيوتن"},
          {"Work and energy", "الشغل والطاقة"},
          {"Momentum", "كمية الحركة"}},
         3, 31, {1, 4}, {101, 401}, {1011, 4011}, false, 400, std::nullopt, false, true, Intro::withQualities, 11, 1,
         3105, {"11h 30m", "11 ساعة و30 دقيقة"}, Quiz::upcoming, "intermediate", "2026-12-12T16:20:00.000000Z"},
        {7, "organic-chemistry", {"Organic Chemistry", "الكيمياء العضوية"},
         {"Carbon compounds, their reactions and how to name them.",
          "مركبات الكربون وتفاعلاتها وطريقة تسميتها."},
         {{"Naming compounds", "تسمية المركبات"},
          {"Hydrocarbons", "الهيدروكربونات"},
          {"Reaction mechanisms", "آليات التفاعل"},
          {"Functional groups", "المجموعات الوظيفية"}},
         3, 32, {3, 4}, {401}, {4012}, false, 500, 650, false, false, Intro::none, 4, 3, 620,
         {"8h 40m", "8 ساعات و40 دقيقة"}, Quiz::open, "advanced", "2026-08-30T11:10:00.000000Z"},
        {8, "financial-accounting", {"Principles of Financial Accounting", "مبادئ المحاسبة المالية"},
         {"Journals, ledgers and the statements every business keeps.",
          "اليومية ودفتر الأستاذ والقوائم التي تحتفظ بها كل منشأة."},
         {{"The accounting equation", "المعادلة المحاسبية"},
          {"Journal entries", "قيود اليومية"},
          {"The trial balance", "ميزان المراجعة"},
          {"Financial statements", "القوائم المالية"}},
         4, 41, {2}, {202}, {2021}, false, 250, std::nullopt, false, false, Intro::emptyText, 2, 5, 280,
         {"6h 15m", "6 ساعات و15 دقيقة"}, Quiz::closed, "beginner", "2026-07-05T08:00:00.000000Z"},
        {9, "academic-english", {"Academic English Writing", "الكتابة الأكاديمية باللغة الإنجليزية"},
         {"Clear paragraphs, sound arguments and honest citations.",
          "فقرات واضحة وحجج متماسكة واقتباس أمين."},
         {{"The paragraph", "الفقرة"},
          {"Building an argument", "بناء الحجة"},
          {"Citing sources", "توثيق المصادر"},
          {"Editing your draft", "مراجعة المسودة"}},
         5, 51, {1, 2, 3, 4}, {102, 201, 202, 301}, {1021, 2011, 2021, 3011}, true, 0, std::nullopt, true, false,
         Intro::withQualities, 6, 4, 4470, {"4h 50m", "4 ساعات و50 دقيقة"}, Quiz::lastMinute, "beginner",
         "2026-11-11T13:30:00.000000Z"},
        {10, "linear-algebra", {"Linear Algebra", "الجبر الخطي"},
         {"Vectors, matrices and the systems of equations they solve.",
          "المتجهات والمصفوفات وأنظمة المعادلات التي تحلها."},
         {{"Vectors", "المتجهات"},
          {"Matrices", "المصفوفات"},
          {"Systems of equations", "أنظمة المعادلات"},
          {"Eigenvalues", "القيم الذاتية"}},
         2, std::nullopt, {3}, {301}, {3012}, false, 320, std::nullopt, false, false, Intro::none, 0, 1, 95,
         {"7h 25m", "7 ساعات و25 دقيقة"}, Quiz::upcoming, "intermediate", "2026-12-14T07:45:00.000000Z"},
        {11, "circuit-analysis", {"Electric Circuit Analysis", "تحليل الدوائر الكهربائية"},
         {"Ohm's and Kirchhoff's laws, and circuits in steady state.",
          "قانونا أوم وكيرشوف والدوائر في الحالة المستقرة."},
         {{"Ohm's law", "قانون أوم"},
          {"Kirchhoff's laws", "قانونا كيرشوف"},
          {"Thevenin equivalents", "مكافئ ثيفينين"},
          {"Alternating current", "التيار المتردد"}},
         3, 31, {1, 3}, {101, 301}, {1012, 3012}, false, 480, 520, false, true, Intro::withQualities, 8, 5, 1330,
         {"9h 55m", "9 ساعات و55 دقيقة"}, Quiz::closed, "intermediate", "2026-10-02T15:00:00.000000Z"},
        {12, "business-statistics", {"Statistics for Business", "الإحصاء للأعمال"},
         {"Describing data, sampling and testing a claim, with spreadsheets.",
          "وصف البيانات والمعاينة واختبار الفرضيات باستخدام الجداول الإلكترونية."},
         {{"Describing data", "وصف البيانات"},
          {"Probability", "الاحتمالات"},
          {"Sampling", "المعاينة"},
          {"Testing a claim", "اختبار الفرضيات"}},
         4, std::nullopt, {}, {}, {}, true, 0, std::nullopt, false, false, Intro::plain, 1, 3, 150,
         {"5h 05m", "5 ساعات و5 دقائق"}, Quiz::open, "beginner", "2026-06-18T10:30:00.000000Z"},
    };
    return list;
}

struct Reviewer {
    // Seeded reviews pick a reviewer by (course id + index) % 12. The reviewer's position in this
    // vector becomes the user id (500 + position) and the picture name "reviewer-<position>".
    Text name;
    // When false, the review's user "image" is null and no picture address is made.
    bool hasPhoto;
};

const std::vector<Reviewer> &reviewers() {
    static const std::vector<Reviewer> list = {
        {{"Salma Hassan", "سلمى حسن"}, true},       {{"Youssef Adel", "يوسف عادل"}, false},
        {{"Nour El-Din", "نور الدين"}, true},       {{"Mariam Khaled", "مريم خالد"}, false},
        {{"Ahmed Fathy", "أحمد فتحي"}, true},       {{"Reem Samir", "ريم سمير"}, false},
        {{"Khaled Mansour", "خالد منصور"}, false},  {{"Dina Ibrahim", "دينا إبراهيم"}, true},
        {{"Tarek Lotfy", "طارق لطفي"}, false},      {{"Hoda Saleh", "هدى صالح"}, true},
        {{"Mostafa Gamal", "مصطفى جمال"}, false},   {{"Yasmin Ashraf", "ياسمين أشرف"}, true},
    };
    return list;
}

// Some reviews carry no text.
const std::vector<std::optional<Text>> &reviewTexts() {
    // Reviews pick a text by (course id * 3 + index) % 8. An empty entry becomes a null "review"
    // field.
    static const std::vector<std::optional<Text>> list = {
        Text{"Clear explanations and good examples.", "شرح واضح وأمثلة جيدة."},
        Text{"The quizzes helped me check myself after every lecture.", "ساعدتني الاختبارات على مراجعة نفسي بعد كل محاضرة."},
        std::nullopt,
        Text{"A bit fast in the middle, but the notes cover it.", "سريع قليلًا في المنتصف لكن الملخصات تغطي ذلك."},
        Text{"Exactly what our course at university needed.", "هذا بالضبط ما كان ينقص دورتنا في الجامعة."},
        std::nullopt,
        Text{"I watched it offline on the train every day.", "شاهدته دون اتصال في القطار كل يوم."},
        Text{"The live session answered all my questions.", "أجابت الجلسة المباشرة عن كل أسئلتي."},
    };
    return list;
}

// ---- per-user state ----------------------------------------------------------

struct Enrolment {
    // Both fields keep a raw pointer to a string. Whatever is stored must outlive the state, as
    // the string literals used here do. Known statuses include "confirmed", "pending" and
    // "refunded". Only "confirmed" lets the learner watch, while any entry at all makes the course
    // show as enrolled.
    const char *status;
    const char *payment;
};

struct Learner {
    // Course slugs; /favorites/toggle adds or removes one.
    std::set<std::string> favourites;
    // By course slug. An entry of any status sets "is_enrolled" and the two status fields in
    // courseJson.
    std::map<std::string, Enrolment> enrolments;
    // Lecture ids (course id * 100 + n). These feed both "is_completed" and the progress computed
    // in progressOf.
    std::set<int> completed;
    // Total seconds per slug. /watch-time adds to it; nothing reads it back apart from that
    // route's reply.
    std::map<std::string, long long> watchedSeconds;
    // Progress as the platform last reported it, where the lectures do not
    // tell it yet; none: the course record leaves "progress" out. A
    // completion toggle recomputes it from the lectures.
    std::map<std::string, std::optional<double>> reportedProgress;
};

// What the demo learner starts with: one course of each action-bar state.
Learner seededLearner() {
    // Each confirmed course shows a different progress case. Data structures reports 45 and
    // physics has 1 of 8 lectures done (12.5). Accounting has neither (0), English has all 8 done
    // (100), and circuits reports none (key left out).
    Learner l;
    l.favourites = {"data-structures-101", "physics-mechanics", "calculus-1"};
    l.enrolments = {
        {"data-structures-101", {"confirmed", "paid"}},
        {"physics-mechanics", {"confirmed", "paid"}},
        {"academic-english", {"confirmed", "paid"}},
        {"algorithms-design", {"pending", "pending"}},
        {"business-statistics", {"pending", "pending"}},
        {"discrete-mathematics", {"refunded", "refunded"}},
        {"organic-chemistry", {"pending", "failed"}},
        {"financial-accounting", {"confirmed", "paid"}},
        {"circuit-analysis", {"confirmed", "paid"}},
    };
    // With the lectures below, My Courses shows 45, 12.5, 0, 100 and none.
    l.reportedProgress = {{"data-structures-101", 45.0}, {"circuit-analysis", std::nullopt}};
    // Lectures 101, 102 and 104 are marked done while the reported 45 still hides them. Once any
    // data-structures lecture is toggled, the report is dropped and progress becomes a count of 8.
    // Marking 103 makes it 4 of 8, giving 50.
    l.completed = {101, 102, 104, 601};
    for (int lecture = 901; lecture <= 908; ++lecture)
        l.completed.insert(lecture);
    // Starting totals; for example, 60 more seconds on data-structures-101 makes the reply show
    // 2520.
    l.watchedSeconds = {{"data-structures-101", 2460}, {"physics-mechanics", 300}};
    return l;
}

// The second demo learner shares one course with the first, so two accounts
// download into the same course folder.
Learner secondLearner() {
    Learner l;
    // Both enrolments are confirmed and paid, so canWatch holds. physics-mechanics is also
    // confirmed for the first demo learner.
    l.enrolments = {{"physics-mechanics", {"confirmed", "paid"}}, {"academic-english", {"confirmed", "paid"}}};
    return l;
}

struct CatalogueState {
    // Guards learners and addedReviews. Every route wrapper and both Ledger methods hold it while
    // they read or change them.
    std::mutex mutex;
    // An entry lives for the rest of the run. A later sign-in to the same id gets the same record
    // back, whatever it changed.
    std::map<int, Learner> learners;  // by account id
    // Reviews written during the run, by course slug, newest first.
    std::map<std::string, std::vector<Json>> addedReviews;

    // Created on first use; the demo learner's comes seeded.
    Learner &learner(const SignedInAccount &account) {
        // The seed is chosen by comparing the email with the two DemoAccounts addresses, and only
        // when the id is first seen. Any other account starts with an empty Learner. std::map
        // nodes never move, so the returned reference stays valid, but the caller must hold the
        // mutex while using it.
        auto it = learners.find(account.id);
        if (it == learners.end())
            it = learners
                     .emplace(account.id, account.email == DemoAccounts::learnerEmail         ? seededLearner()
                                          : account.email == DemoAccounts::secondLearnerEmail ? secondLearner()
                                                                                              : Learner{})
                     .first;
        return it->second;
    }
};

// ---- answers -------------------------------------------------------------------

struct Ask {
    // Taken from the request through languageOf, and chosen by Text::in inside say().
    Language language = Language::English;
    // The start of every picture, video, file and meeting address this file builds. Changing it
    // changes every absolute URL in the answers.
    std::string origin;  // where the pictures are, as the client reached us
    // Points into CatalogueState::learners. It is only valid while the state's mutex is held,
    // which is why an Ask is built and used inside the lock.
    Learner *learner = nullptr;  // null for a visitor
    // Stays 0 for a visitor. Used for quizSubmitted, as the author id of an added review, and in
    // the console log lines.
    int accountId = 0;
    // Needed by quizSubmitted and by addReview's second signedInAccount lookup. A default Ask
    // leaves it null, so those lookups are skipped.
    const fixture::Server *server = nullptr;
    // Null in a default-constructed Ask. addedReviewsOf then counts only seeded reviews, which is
    // what the top-rated sort relies on.
    const std::map<std::string, std::vector<Json>> *addedReviews = nullptr;
};

std::string say(const Ask &ask, const Text &text) {
    return text.in(ask.language);
}

Reply message(const Ask &ask, const Text &text, int status) {
    return Reply::message(say(ask, text), status);
}

std::string picture(const Ask &ask, const std::string &name) {
    return ask.origin + "/storage/catalogue/" + name + ".svg";
}

// A linear search. The result is null for an unknown id, and otherwise points into the static
// list.
const Named *named(const std::vector<Named> &list, int id) {
    const auto it = std::find_if(list.begin(), list.end(), [id](const Named &n) { return n.id == id; });
    return it == list.end() ? nullptr : &*it;
}

// A linear search over the twelve seeds. Null here is what every slug route turns into its "Course
// not found" 404.
const CourseSeed *courseBySlug(const std::string &slug) {
    const auto &list = courses();
    const auto it = std::find_if(list.begin(), list.end(), [&slug](const CourseSeed &c) { return slug == c.slug; });
    return it == list.end() ? nullptr : &*it;
}

// Counts courses whose category or subcategory is this id. Category 3 counts courses 6, 7 and 11
// (3), and subcategory 31 counts 6 and 11 (2). A course whose subCategory is empty never equals
// the id.
int coursesIn(int category) {
    return int(std::count_if(courses().begin(), courses().end(),
                             [category](const CourseSeed &c) { return c.category == category || c.subCategory == category; }));
}

// Counts courses that list this university. University 1 counts courses 1, 2, 3, 4, 6, 9 and 11,
// giving 7.
int coursesAt(int university) {
    return int(std::count_if(courses().begin(), courses().end(), [university](const CourseSeed &c) {
        return std::find(c.universities.begin(), c.universities.end(), university) != c.universities.end();
    }));
}

Json namedJson(const Ask &ask, const Named &n, const char *kind, int count) {
    // `kind` only builds the picture name ("category-3", "university-2"). The count is worked out
    // by the caller, so one helper serves categories, subcategories and universities.
    return {{"id", n.id},
            {"name", say(ask, n.name)},
            {"image", picture(ask, std::string(kind) + "-" + std::to_string(n.id))},
            {"courses_count", count}};
}

// A review's rating, 3 to 5 in half steps, and its day.
double reviewRating(const CourseSeed &c, int index) {
    // (id * 7 + index * 3) % 5 falls in 0 to 4, which maps to 3.0, 3.5, ..., 5.0. For course 1,
    // index 0 gives 7 % 5 = 2, a rating of 4.0, and index 1 gives 10 % 5 = 0, a rating of 3.0.
    return 3.0 + double((c.id * 7 + index * 3) % 5) * 0.5;
}

const std::vector<Json> &addedReviewsOf(const Ask &ask, const CourseSeed &c) {
    // A static empty vector, so callers can always iterate the returned reference, even without a
    // review map or a review for the course.
    static const std::vector<Json> none;
    if (!ask.addedReviews) return none;
    const auto it = ask.addedReviews->find(c.slug);
    return it == ask.addedReviews->end() ? none : it->second;
}

int reviewCount(const Ask &ask, const CourseSeed &c) {
    // Seeded reviews plus those added during the run; sent as "reviews_count".
    return c.reviews + int(addedReviewsOf(ask, c).size());
}

double averageRating(const Ask &ask, const CourseSeed &c) {
    // Averages seeded and added ratings, rounded to one decimal. Course 5 has ratings 3.0, 4.5 and
    // 3.5, which sum to 11. 11 / 3 = 3.67, and round(36.7) / 10 gives 3.7. A course with no
    // reviews, such as course 10, rates 0.
    const int count = reviewCount(ask, c);
    if (count == 0) return 0;
    double sum = 0;
    for (int i = 0; i < c.reviews; ++i)
        sum += reviewRating(c, i);
    for (const Json &review : addedReviewsOf(ask, c))
        sum += review["rating"].get<double>();
    return std::round(sum / count * 10) / 10;
}

// The lecture ids of a course: its id times a hundred, plus 1 to 8.
constexpr int lecturesPerCourse = 8;

bool canWatch(const Ask &ask, const CourseSeed &c) {
    // Visitors never can watch. Otherwise the learner needs an enrolment whose status is
    // "confirmed"; pending, refunded and failed enrolments do not count.
    if (!ask.learner) return false;
    const auto it = ask.learner->enrolments.find(c.slug);
    return it != ask.learner->enrolments.end() && std::string(it->second.status) == "confirmed";
}

std::optional<double> progressOf(const Ask &ask, const CourseSeed &c) {
    // Returns 0 rather than nothing when the caller cannot watch. Visitors and unconfirmed
    // learners therefore still get "progress": 0.
    if (!canWatch(ask, c)) return 0.0;
    // A reported value wins over the lecture count, even when it is empty. An empty value makes
    // courseJson leave out "progress".
    if (const auto it = ask.learner->reportedProgress.find(c.slug); it != ask.learner->reportedProgress.end())
        return it->second;
    int done = 0;
    for (int n = 1; n <= lecturesPerCourse; ++n)
        done += ask.learner->completed.count(c.id * 100 + n) ? 1 : 0;
    // done * 1000 / 8, rounded, then divided by 10, gives a percentage with one decimal. 1 lecture
    // gives 12.5, 3 give 37.5, and 8 give 100.
    return std::round(done * 1000.0 / lecturesPerCourse) / 10;
}

std::string isoUtc(std::chrono::system_clock::time_point at) {
    const std::time_t t = std::chrono::system_clock::to_time_t(at);
    std::tm parts{};
    // gmtime_r is the POSIX form. It gives UTC, which matches the trailing "Z" of the format
    // below.
    gmtime_r(&t, &parts);
    char text[40];
    // The microseconds are written as zeros so the string has the same shape as the seeded
    // timestamps.
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S.000000Z", &parts);
    return text;
}

// Quality label to address, "auto" first.
Json qualities(const std::string &base) {
    // ordered_json keeps insertion order, so the dumped map lists "auto" first, then 1080p, 720p
    // and 360p.
    return {{"auto", base + ".mp4"}, {"1080p", base + "-1080.mp4"}, {"720p", base + "-720.mp4"},
            {"360p", base + "-360.mp4"}};
}

// The same with "auto" last, as some uploads list them.
Json qualitiesAutoLast(const std::string &base) {
    // Has no 1080p entry, and puts "auto" after the numbered qualities. Only lecture 2 uses this.
    return {{"720p", base + "-720.mp4"}, {"360p", base + "-360.mp4"}, {"auto", base + ".mp4"}};
}

Json courseJson(const Ask &ask, const CourseSeed &c) {
    const Named *category = named(categories(), c.category);
    const Named *subCategory = c.subCategory ? named(categories(), *c.subCategory) : nullptr;
    // Indexes by the 1-based teacher id, with no lookup.
    const Teacher &teacher = teachers()[std::size_t(c.teacher - 1)];
    // For a visitor the iterator is default-constructed and never compared or dereferenced. Both
    // uses below first check `enrolled`, which requires a learner.
    const auto enrolment = ask.learner ? ask.learner->enrolments.find(c.slug) : std::map<std::string, Enrolment>::iterator{};
    const bool enrolled = ask.learner && enrolment != ask.learner->enrolments.end();
    // The base address of the intro video; ".mp4" or a quality suffix is added below.
    const std::string video = ask.origin + "/storage/catalogue/videos/" + c.slug + "-intro";

    Json universityList = Json::array();
    for (const int id : c.universities)
        if (const Named *u = named(universities(), id)) universityList.push_back(namedJson(ask, *u, "university", coursesAt(id)));

    Json json = Json::object();
    json["id"] = c.id;
    json["cover"] = picture(ask, std::string("course-") + c.slug);
    json["slug"] = c.slug;
    json["name"] = say(ask, c.name);
    json["enrollments_count"] = c.enrolments;
    json["instructor"] = {{"id", teacher.id},
                          {"email", teacher.email},
                          {"name", say(ask, teacher.name)},
                          {"phone_key", teacher.phoneKey},
                          {"phone", teacher.phone},
                          {"full_phone", std::string(teacher.phoneKey) + teacher.phone},
                          {"image", picture(ask, "instructor-" + std::to_string(teacher.id))},
                          {"ratings", teacher.ratings}};
    json["short_description"] = say(ask, c.summary);
    // Built as HTML text: the summary in a paragraph, then the four topics as list items.
    json["what_learn"] = "<p>" + say(ask, c.summary) + "</p><ul><li>" + say(ask, c.topics[0]) + "</li><li>" +
                         say(ask, c.topics[1]) + "</li><li>" + say(ask, c.topics[2]) + "</li><li>" +
                         say(ask, c.topics[3]) + "</li></ul>";
    json["level"] = c.level;
    // Course 9 is the only course shown as taught in English; all others are shown as Arabic.
    json["language"] = say(ask, c.id == 9 ? Text{"English", "الإنجليزية"} : Text{"Arabic", "العربية"});
    json["is_popular"] = c.popular;
    json["is_trending"] = c.trending;
    json["created_at"] = "2026-03-01T09:00:00.000000Z";
    json["updated_at"] = c.updated;
    json["is_free"] = c.isFree;
    json["price"] = c.price;
    json["instead_of_price"] = c.formerPrice ? Json(*c.formerPrice) : Json(nullptr);
    json["rating"] = averageRating(ask, c);
    // Visitors get false; no favourites are kept for them.
    json["is_favorite"] = ask.learner && ask.learner->favourites.count(c.slug) > 0;
    json["duration"] = say(ask, c.duration);
    json["lectures_count"] = lecturesPerCourse;
    json["reviews_count"] = reviewCount(ask, c);
    // Null when the id is missing from categories(); otherwise the count is worked out fresh on
    // each call.
    json["category"] = category ? namedJson(ask, *category, "category", coursesIn(category->id)) : Json(nullptr);
    json["sub_category"] =
        subCategory ? namedJson(ask, *subCategory, "category", coursesIn(subCategory->id)) : Json(nullptr);
    json["universities"] = universityList;
    json["is_enrolled"] = enrolled;
    // Lists every Intro value with no default case, so adding a value needs a case here too.
    switch (c.intro) {
    case Intro::none: json["video_cover"] = nullptr; break;
    case Intro::emptyText: json["video_cover"] = ""; break;
    case Intro::plain:
    case Intro::withQualities: json["video_cover"] = video + ".mp4"; break;
    }
    // Sent for any enrolment, not only confirmed ones, so the app can show pending, refunded or
    // failed states.
    json["enrolled_status"] = enrolled ? Json(enrolment->second.status) : Json(nullptr);
    json["payment_status"] = enrolled ? Json(enrolment->second.payment) : Json(nullptr);
    json["qualities"] = c.intro == Intro::withQualities ? qualities(video) : Json(nullptr);
    // The key is left out only when progressOf returns nothing, which is the reported-none case.
    if (const std::optional<double> progress = progressOf(ask, c)) json["progress"] = *progress;
    return json;
}

Json assignmentJson(int id, const std::string &title, Quiz quiz, bool submitted) {
    // Read per call, so the relative start times track the moment of the request.
    const auto now = std::chrono::system_clock::now();
    Json start;
    // Closed and upcoming quizzes keep this 45-minute length.
    int minutes = 45;
    switch (quiz) {
    // The dates follow the time of the request, so the quiz is in the same
    // state whenever it is tried.
    case Quiz::open:
        // Started a minute ago and lasting 31 minutes, so 30 minutes remain.
        start = isoUtc(now - std::chrono::minutes(1));
        minutes = 31;
        break;
    case Quiz::lastMinute:
        // Started 29 minutes ago and lasting 30 minutes, so one minute remains.
        start = isoUtc(now - std::chrono::minutes(29));
        minutes = 30;
        break;
    case Quiz::closed: start = "2026-10-01T09:00:00.000000Z"; break;
    case Quiz::upcoming: start = isoUtc(now + std::chrono::hours(72)); break;
    }
    return {{"id", id},
            {"title", title},
            {"questions_count", 10},
            {"has_submitted", submitted},
            {"start_date", start},
            {"assignment_duration", minutes}};
}

Json lectureJson(const Ask &ask, const CourseSeed &c, int n) {
    // For example, course 6 and n = 3 give lecture 603.
    const int id = c.id * 100 + n;
    const bool open = canWatch(ask, c);
    const std::string media = ask.origin + "/storage/catalogue/videos/" + c.slug + "-" + std::to_string(n);
    struct Shape {
        const char *type;
        Text title;
        bool preview;
        bool qualities;
        bool quiz;
    };
    static const Text welcome{"Welcome and course plan", "مرحبًا وخطة الدورة"};
    static const Text outline{"Course outline (PDF)", "مخطط الدورة (PDF)"};
    static const Text live{"Live review session", "جلسة مراجعة مباشرة"};
    static const Text sectionQuiz{"Section quiz", "اختبار القسم"};
    // n must be 1 to 8, since shapes[n - 1] is read with no bounds check. Lectures 1 and 2 are
    // previews shown to everyone. The fourth field gives lecture 1 qualities only for
    // withQualities intros, lecture 2 only for plain intros, and lecture 5 always. Lectures 4, 7
    // and 8 carry a quiz.
    const Shape shapes[lecturesPerCourse] = {
        {"video", welcome, true, c.intro == Intro::withQualities, false},
        {"video", c.topics[0], true, c.intro == Intro::plain, false},
        {"attachment", outline, false, false, false},
        {"video", c.topics[1], false, false, true},
        {"video", c.topics[2], false, true, false},
        {"zoom_meeting", live, false, false, false},
        {"assignment", sectionQuiz, false, false, true},
        {"video", c.topics[3], false, false, true},
    };
    const Shape &shape = shapes[n - 1];
    // Media addresses are filled in when the caller can watch the course, or when the lecture is a
    // preview. Otherwise they stay null.
    const bool shows = open || shape.preview;
    const std::string type = shape.type;

    Json json = Json::object();
    json["id"] = id;
    json["title"] = say(ask, shape.title);
    json["can_preview"] = shape.preview;
    json["type"] = shape.type;
    if (shape.quiz) {
        // Lecture 8's quiz is the one already handed in, where signed in.
        const bool submitted =
            (n == 8 && open) || (ask.learner && ask.server && quizSubmitted(*ask.server, ask.accountId, id));
        const Quiz state = n == 8 ? Quiz::closed : c.quiz;
        // The assignment-type lecture (7) is titled "Section quiz". The video quizzes get "Quiz: "
        // in front of the lecture title.
        const std::string title = type == "assignment"
                                      ? say(ask, sectionQuiz)
                                      : say(ask, {"Quiz: ", "اختبار: "}) + say(ask, shape.title);
        json["assignment"] = assignmentJson(id, title, state, submitted);
    } else {
        json["assignment"] = nullptr;
    }
    const bool video = type == "video";
    // One studied course also shows what a lecture may lack: a video without
    // a download file and a meeting without its link.
    const bool lacking = c.slug == std::string("physics-mechanics");
    json["video_url"] = video && shows ? Json(media + ".mp4") : Json(nullptr);
    // Null unless the lecture is a visible video whose shape asks for qualities. Lecture 2 then
    // gets the auto-last list and the others the usual one.
    json["qualities"] = !(video && shows && shape.qualities) ? Json(nullptr)
                        : n == 2                                ? qualitiesAutoLast(media)
                                                                : qualities(media);
    json["attachment_url"] = type == "attachment" && shows ? Json(ask.origin + "/storage/catalogue/files/" +
                                                                  c.slug + "-outline.pdf")
                                                           : Json(nullptr);
    // The zoom object is present for a meeting lecture even when its link is null. The link needs
    // the course to be visible, and physics-mechanics never gets one.
    json["zoom"] = type == "zoom_meeting" ? Json{{"zoom_meeting", shows && !lacking ? Json(ask.origin + "/meet/" + c.slug)
                                                                         : Json(nullptr)},
                                                 {"zoom_time", "2026-12-20T17:00:00.000000Z"}}
                                          : Json(nullptr);
    // For example, id 101 gives 101 % 7 = 3, so 8 + 9 = 17 minutes, and an odd id gives ":30",
    // making "17:30". Only video lectures have a duration.
    json["duration"] = video ? Json(std::to_string(8 + (id % 7) * 3) + ":" + (id % 2 ? "30" : "00")) : Json(nullptr);
    // physics-mechanics lecture 4 (604) has no "original_url", even for an enrolled learner.
    json["original_url"] = video && shows && !(lacking && n == 4) ? Json(media + "-original.mp4") : Json(nullptr);
    // Reported whether or not the course can be watched, so a completion survives a lost
    // enrolment.
    json["is_completed"] = ask.learner && ask.learner->completed.count(id) > 0;
    return json;
}

Json sectionsJson(const Ask &ask, const CourseSeed &c) {
    static const Text titles[] = {{"Getting started", "البداية"}, {"Core ideas", "الأفكار الأساسية"},
                                  {"Practice", "التطبيق"}};
    // Section s holds lectures firsts[s] up to firsts[s + 1] - 1. That gives 1 to 3, 4 to 6, and 7
    // to 8; the trailing 9 marks the end.
    const int firsts[] = {1, 4, 7, 9};
    Json list = Json::array();
    for (int s = 0; s < 3; ++s) {
        Json lectures = Json::array();
        for (int n = firsts[s]; n < firsts[s + 1]; ++n)
            lectures.push_back(lectureJson(ask, c, n));
        // Section ids are course id * 10 + 1 to 3. For example, course 1 has sections 11, 12 and
        // 13.
        list.push_back({{"id", c.id * 10 + s + 1},
                        {"title", say(ask, titles[s])},
                        {"lectures_count", lectures.size()},
                        {"lectures", lectures}});
    }
    return list;
}

Json reviewsJson(const Ask &ask, const CourseSeed &c) {
    Json list = Json::array();
    // Added reviews come first. They are stored newest first, so the list runs from the latest
    // added review to the seeded ones.
    for (const Json &review : addedReviewsOf(ask, c))
        list.push_back(review);
    for (int i = 0; i < c.reviews; ++i) {
        const std::size_t who = std::size_t(c.id + i) % reviewers().size();
        const Reviewer &r = reviewers()[who];
        const auto &text = reviewTexts()[std::size_t(c.id * 3 + i) % reviewTexts().size()];
        char day[64];
        // The month is 12 - i / 4, the day is 28 - (i % 4) * 6, and the minute is i. For i = 5
        // that is month 11, day 22, minute 5. Twelve reviews stay within months 10 to 12 and days
        // 10 to 28.
        std::snprintf(day, sizeof day, "2026-%02d-%02dT10:%02d:00.000000Z", 12 - i / 4, 28 - (i % 4) * 6, i);
        // Seeded review ids are course id * 100 + index + 1. The author's user id is 500 plus
        // their position in reviewers().
        list.push_back({{"id", c.id * 100 + i + 1},
                        {"user",
                         {{"id", 500 + int(who)},
                          {"email", "reviewer" + std::to_string(who) + "@norvelanta.example"},
                          {"name", say(ask, r.name)},
                          {"image", r.hasPhoto ? Json(picture(ask, "reviewer-" + std::to_string(who))) : Json(nullptr)}}},
                        {"rating", reviewRating(c, i)},
                        {"review", text ? Json(say(ask, *text)) : Json(nullptr)},
                        {"created_at", day}});
    }
    return list;
}

// ---- home ----------------------------------------------------------------------

// The home's sections in their order: one of each kind.
enum HomeSection {
    // These four ids are the home sections built by homeSectionData. Course sections use the
    // DemoCatalogue ids and go to sectionCourses instead.
    bannersSection = 1,
    categoriesSection = 2,
    universitiesSection = 3,
    singleBannerSection = 8,
};

struct SectionSeed {
    int id;
    const char *type;
    Text name;
};

// /home/sections answers in this vector order, which is the order the home page lays out. The id
// of each entry is what the app sends back to /home/section-data/<id>.
const std::vector<SectionSeed> &homeSections() {
    static const std::vector<SectionSeed> list = {
        {bannersSection, "banners", {"Offers", "العروض"}},
        {categoriesSection, "categories", {"Categories", "الفئات"}},
        {DemoCatalogue::popularCoursesSection, "courses_popular", {"Popular courses", "الدورات الأكثر شيوعًا"}},
        {universitiesSection, "universities", {"Universities", "الجامعات"}},
        {DemoCatalogue::allCoursesSection, "courses_all", {"All courses", "كل الدورات"}},
        {singleBannerSection, "single_banner", {"This week", "هذا الأسبوع"}},
        {DemoCatalogue::trendingCoursesSection, "courses_trending", {"Trending now", "الرائج الآن"}},
        {DemoCatalogue::topRatedCoursesSection, "courses_top_rated", {"Top rated", "الأعلى تقييمًا"}},
    };
    return list;
}

// ---- requests ------------------------------------------------------------------

// A whole number from the query, or the fallback.
long long number(const Request &request, const char *key, long long fallback, long long low, long long high) {
    // Only unsigned decimal digits are accepted. A minus sign, a letter or an empty value gives
    // the fallback. At most 12 digits keeps the value far below the long long limit before
    // clamping. For example, "0" clamps to a low of 1, and "5000" clamps to a high of 1000.
    const auto text = request.queryValue(key);
    if (!text || text->empty() || text->size() > 12) return fallback;
    long long value = 0;
    for (const char ch : *text) {
        if (ch < '0' || ch > '9') return fallback;
        value = value * 10 + (ch - '0');
    }
    return std::clamp(value, low, high);
}

// The ids of "key[0]", "key[1]", ... in the query.
std::vector<int> idList(const Request &request, const std::string &key) {
    // Matches any query name of the form "key[...]", whatever is inside the brackets, so
    // "colleges[0]" and "colleges[]" both count. The ids come back in query order.
    std::vector<int> ids;
    for (const auto &[name, value] : request.queryItems) {
        // The prefix test guarantees the name is not empty before back() is read.
        if (name.rfind(key + "[", 0) != 0 || name.back() != ']') continue;
        try {
            // std::stoi also takes a value that merely starts with digits, such as "12x", which
            // gives 12. A value it cannot read throws, and the catch below skips it.
            ids.push_back(std::stoi(value));
        } catch (...) {
        }
    }
    return ids;
}

bool meets(const std::vector<int> &wanted, const std::vector<int> &has) {
    // No wanted ids means no filter. Otherwise the two lists must share at least one id.
    if (wanted.empty()) return true;
    return std::any_of(wanted.begin(), wanted.end(),
                       [&has](int id) { return std::find(has.begin(), has.end(), id) != has.end(); });
}

// A stage tag t is stage t % 10 of college t / 10: a course is in a wanted
// stage of a wanted college (of any college when none is wanted).
bool inStage(const std::vector<int> &colleges, const std::vector<int> &stages, const std::vector<int> &tags) {
    // With no stages wanted, the college filter is left to meets(). For example, wanting college
    // 102 and stage 2 matches course 1 through its tag 1022. Course 3 (tags 1021 and 3011) does
    // not match.
    if (stages.empty()) return true;
    return std::any_of(tags.begin(), tags.end(), [&](int tag) {
        const bool college = colleges.empty() || std::find(colleges.begin(), colleges.end(), tag / 10) != colleges.end();
        return college && std::find(stages.begin(), stages.end(), tag % 10) != stages.end();
    });
}

std::string lowered(std::string text) {
    // Only ASCII letters change. Arabic text in UTF-8 passes through as it is, so matching Arabic
    // names stays byte-exact.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char ch) { return char(std::tolower(ch)); });
    return text;
}

// {"data": one page of `items`, "meta": its counters}.
Json page(const Json &items, long long number, long long perPage) {
    // last_page is never below 1, even for an empty list. A page past the end gets empty data with
    // null "from" and "to". For example, 12 items at 5 per page, page 3, give items 11 and 12,
    // from 11, to 12, last 3.
    const long long total = (long long)items.size();
    const long long last = std::max<long long>(1, (total + perPage - 1) / perPage);
    Json data = Json::array();
    for (long long i = (number - 1) * perPage; i < total && i < number * perPage; ++i)
        data.push_back(items[std::size_t(i)]);
    const bool any = !data.empty();
    return {{"data", data},
            {"meta",
             {{"current_page", number},
              {"from", any ? Json((number - 1) * perPage + 1) : Json(nullptr)},
              {"last_page", last},
              {"per_page", perPage},
              {"to", any ? Json((number - 1) * perPage + (long long)data.size()) : Json(nullptr)},
              {"total", total}}}};
}

// Builds the JSON for every listed course and then slices one page out of it. The page number
// comes from the query and is clamped to 1 to 1000.
Json coursePage(const Ask &ask, const std::vector<const CourseSeed *> &list, const Request &request,
               long long perPage = DemoCatalogue::coursesPerPage) {
    Json items = Json::array();
    for (const CourseSeed *c : list)
        items.push_back(courseJson(ask, *c));
    return page(items, number(request, "page", 1, 1, 1000), perPage);
}

std::optional<bool> flag(const Request &request, const char *key) {
    // An absent key means no filter. Any value other than "true" or "1" reads as false, so it
    // keeps only courses where that flag is false.
    const auto text = request.queryValue(key);
    if (!text) return std::nullopt;
    return *text == "true" || *text == "1";
}

std::vector<const CourseSeed *> filtered(const Ask &, const Request &request) {
    // The search text is lowered once here; each English course name is lowered in the loop.
    const std::string name = lowered(request.queryValue("name").value_or(""));
    // A missing or unreadable category_id falls back to 0, which switches the category filter off.
    // subcategory_id works the same way.
    const long long category = number(request, "category_id", 0, 0, 1000000);
    const long long subCategory = number(request, "subcategory_id", 0, 0, 1000000);
    const auto trending = flag(request, "is_trending");
    const auto popular = flag(request, "is_popular");
    const auto wantedUniversities = idList(request, "universities");
    const auto wantedColleges = idList(request, "colleges");
    const auto wantedStages = idList(request, "education_stages");
    std::vector<const CourseSeed *> list;
    for (const CourseSeed &c : courses()) {
        // Either language's name, whatever the request's.
        if (!name.empty() && lowered(c.name.en).find(name) == std::string::npos &&
            std::string(c.name.ar).find(name) == std::string::npos)
            continue;
        // The category filter compares only the top-level category. A subcategory id passed here
        // matches nothing.
        if (category && c.category != category) continue;
        if (subCategory && c.subCategory != subCategory) continue;
        if (trending && c.trending != *trending) continue;
        if (popular && c.popular != *popular) continue;
        // The colleges list serves twice: meets() checks that the course lists one of them, and
        // inStage() checks each wanted stage against those colleges.
        if (!meets(wantedUniversities, c.universities) || !meets(wantedColleges, c.colleges) ||
            !inStage(wantedColleges, wantedStages, c.stages))
            continue;
        list.push_back(&c);
    }
    return list;
}

std::optional<std::vector<const CourseSeed *>> sectionCourses(int section) {
    // Ids outside the course-section range give nothing, which the route turns into a 404. An id
    // inside the range that matches none of the four cases gives an empty list.
    if (section < DemoCatalogue::allCoursesSection || section > DemoCatalogue::topRatedCoursesSection)
        return std::nullopt;
    std::vector<const CourseSeed *> list;
    for (const CourseSeed &c : courses()) {
        // The "all" and "top rated" sections take every course. The popular and trending sections
        // take courses by their seed flags.
        const bool in = section == DemoCatalogue::allCoursesSection || section == DemoCatalogue::topRatedCoursesSection ||
                        (section == DemoCatalogue::popularCoursesSection && c.popular) ||
                        (section == DemoCatalogue::trendingCoursesSection && c.trending);
        if (in) list.push_back(&c);
    }
    if (section == DemoCatalogue::topRatedCoursesSection)
        std::stable_sort(list.begin(), list.end(),
                         // By the seeded reviews alone, so the order stays put.
                         [](const CourseSeed *a, const CourseSeed *b) {
                             // A default Ask has no review map, so the order ignores reviews added
                             // during the run. stable_sort keeps seed order for courses with equal
                             // ratings.
                             return averageRating(Ask{}, *a) > averageRating(Ask{}, *b);
                         });
    return list;
}

Json jsonBody(const Request &request) {
    // Parsing runs with exceptions off, so a malformed body gives a discarded value instead of
    // throwing. Anything other than an object becomes an empty object, so handlers' find() calls
    // simply return end().
    Json parsed = Json::parse(request.body, nullptr, false);
    return parsed.is_object() ? parsed : Json::object();
}

std::string pictureSvg(const std::string &label, const std::string &colour) {
    // Draws a 480 by 270 image: a coloured background, a faint circle and a centred label. Both
    // the label and the colour are inserted into the markup as they are.
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"480\" height=\"270\" viewBox=\"0 0 480 270\">"
           "<rect width=\"480\" height=\"270\" fill=\"" + colour + "\"/>"
           "<circle cx=\"400\" cy=\"60\" r=\"120\" fill=\"#ffffff\" fill-opacity=\"0.12\"/>"
           "<text x=\"240\" y=\"160\" font-family=\"sans-serif\" font-size=\"72\" fill=\"#ffffff\" "
           "text-anchor=\"middle\">" + label + "</text></svg>";
}

// The pictures by name: "course-<slug>", "category-<id>", "university-<id>",
// "instructor-<id>", "reviewer-<n>".
std::optional<std::string> pictureNamed(const std::string &name) {
    // Course and reviewer pictures take their colour from this list by id or position modulo 6.
    // For example, course 6 gets the first colour and course 2 the third.
    static const char *const palette[] = {"#1E3A8A", "#7C3AED", "#059669", "#D97706", "#DB2777", "#0E7490"};
    // The first letters of the first two words, titles such as "Dr." left out.
    const auto initials = [](const std::string &text) {
        // Looks at each space-separated word until two letters are collected. A word is skipped
        // when it ends in '.' or does not start with an ASCII letter. "Dr. Karim Nabil" gives
        // "KN", "Data Structures 101" gives "DS", and "Physics: Mechanics" gives "PM".
        std::string out;
        std::size_t at = 0;
        while (at < text.size() && out.size() < 2) {
            const std::size_t end = std::min(text.find(' ', at), text.size());
            if (text[end - 1] != '.' && std::isalpha(static_cast<unsigned char>(text[at]))) out += text[at];
            at = end + 1;
        }
        return out;
    };
    // The names compared here include the ".svg" ending, because the storage route passes the
    // whole file name. Courses are checked first, then banners, categories, universities,
    // instructors and reviewers; the first match wins.
    for (const CourseSeed &c : courses())
        if (name == std::string("course-") + c.slug + ".svg")
            return pictureSvg(initials(c.name.en), palette[std::size_t(c.id) % std::size(palette)]);
    for (const BannerSeed &b : banners())
        if (name == "banner-" + std::to_string(b.id) + ".svg") return pictureSvg(initials(b.name.en), b.colour);
    for (const Named &n : categories())
        if (name == "category-" + std::to_string(n.id) + ".svg") return pictureSvg(initials(n.name.en), n.colour);
    for (const Named &n : universities())
        if (name == "university-" + std::to_string(n.id) + ".svg") return pictureSvg(initials(n.name.en), n.colour);
    for (const Teacher &t : teachers())
        if (name == "instructor-" + std::to_string(t.id) + ".svg") return pictureSvg(initials(t.name.en), t.colour);
    for (std::size_t i = 0; i < reviewers().size(); ++i)
        if (name == "reviewer-" + std::to_string(i) + ".svg")
            return pictureSvg(initials(reviewers()[i].name.en), palette[i % std::size(palette)]);
    // An unknown name gives nothing, which the storage route answers with 404.
    return std::nullopt;
}

// ---- home and drill-down answers ---------------------------------------------

Json bannerJson(const Ask &ask, const BannerSeed &b) {
    Json json = {{"name", say(ask, b.name)}, {"image", picture(ask, "banner-" + std::to_string(b.id))}};
    if (b.url) json["url"] = b.url;
    if (b.courseSlug) json["course_slug"] = b.courseSlug;
    return json;
}

int coursesInCollege(int college) {
    return int(std::count_if(courses().begin(), courses().end(), [college](const CourseSeed &c) {
        return std::find(c.colleges.begin(), c.colleges.end(), college) != c.colleges.end();
    }));
}

// The whole list without "page"; with it, that page with its counters.
Json listOrPage(const Json &items, const Request &request, long long perPage) {
    // Any "page" key switches to paging, even an unreadable one, which then falls back to page 1.
    if (!request.queryValue("page")) return {{"data", items}};
    return page(items, number(request, "page", 1, 1, 1000), perPage);
}

constexpr long long drillDownPerPage = 10;

std::optional<Json> homeSectionData(const Ask &ask, const Request &request, int section) {
    // Handles the four non-course home sections. Returning nothing for any other id lets the
    // section-data route go on to the course sections.
    switch (section) {
    case bannersSection: {
        Json list = Json::array();
        for (const BannerSeed &b : banners())
            if (b.id <= 3) list.push_back(bannerJson(ask, b));
        return Json{{"data", list}};
    }
    case singleBannerSection:
        return Json{{"data", bannerJson(ask, banners().back())}};
    case categoriesSection: {
        Json list = Json::array();
        for (const Named &n : categories())
            if (n.id < 10) list.push_back(namedJson(ask, n, "category", coursesIn(n.id)));
        return listOrPage(list, request, drillDownPerPage);
    }
    case universitiesSection: {
        // The search matches the university's name in the request's language, lowered, as a
        // substring. An empty search lists all four universities.
        const std::string search = lowered(request.queryValue("search").value_or(""));
        Json list = Json::array();
        for (const Named &n : universities())
            if (search.empty() || lowered(say(ask, n.name)).find(search) != std::string::npos)
                list.push_back(namedJson(ask, n, "university", coursesAt(n.id)));
        return listOrPage(list, request, drillDownPerPage);
    }
    default:
        return std::nullopt;
    }
}

const Text courseMissing{"Course not found.", "الدورة غير موجودة."};
const Text notEnrolled{"You are not enrolled in this course.", "أنت غير مسجل في هذه الدورة."};

// Turns handlers that take an Ask into server handlers. Each wrapped handler holds its own
// shared_ptr to the state and a pointer to the server. The handlers therefore keep working after
// this helper, a local in registerCatalogueRoutes, goes away.
class CatalogueRoutes {
public:
    CatalogueRoutes(fixture::Server &server, std::shared_ptr<CatalogueState> state)
        : server_(server), state_(std::move(state)) {}

    using Handler = std::function<Reply(const Ask &, const Request &)>;
    using SegmentHandler = std::function<Reply(const Ask &, const Request &, const std::string &)>;

    // Open to visitors; a signed-in caller sees its own marks.
    void open(const char *method, std::string path, Handler handler) {
        // Visitors get an Ask with no learner, and the handler must allow for that.
        server_.on(method, std::move(path), wrap(std::move(handler), false));
    }
    // Only for a live session.
    void own(const char *method, std::string path, Handler handler) {
        // The wrapper answers a request without a live session before calling the handler. The
        // handler can then dereference ask.learner without a check.
        server_.on(method, std::move(path), wrap(std::move(handler), true));
    }
    void openSegment(const char *method, std::string prefix, SegmentHandler handler) {
        // Copies the shared_ptr and the server pointer into the lambda, since the handler may run
        // after this object is gone.
        auto state = state_;
        fixture::Server *server = &server_;
        server_.onPrefix(method, std::move(prefix),
                         [state, server, handler = std::move(handler)](const Request &request, const std::string &segment) {
                             // No signed-in check here, so segment routes are open to visitors,
                             // just like open().
                             std::lock_guard lock(state->mutex);
                             const Ask ask = askOf(*server, *state, request);
                             return handler(ask, request, segment);
                         });
    }

private:
    static Ask askOf(const fixture::Server &server, CatalogueState &state, const Request &request) {
        // Builds the per-request context. A signed-in account gets its Learner created on first
        // use. The review map is always attached, so added reviews count in every answer.
        Ask ask;
        ask.language = languageOf(request);
        ask.origin = originOf(request);
        ask.server = &server;
        if (const auto account = signedInAccount(server, request)) {
            ask.learner = &state.learner(*account);
            ask.accountId = account->id;
        }
        ask.addedReviews = &state.addedReviews;
        return ask;
    }

    fixture::Server::Handler wrap(Handler handler, bool signedIn) {
        auto state = state_;
        fixture::Server *server = &server_;
        return [state, server, signedIn, handler = std::move(handler)](const Request &request) {
            // The lock is held for the whole handler. The Learner pointer and the review map read
            // through the Ask stay consistent, and no two requests change the state at once.
            std::lock_guard lock(state->mutex);
            const Ask ask = askOf(*server, *state, request);
            // Only routes registered with own() reject a request here; open() routes go on with a
            // null learner.
            if (signedIn && !ask.learner) return unauthenticated(request);
            return handler(ask, request);
        };
    }

    fixture::Server &server_;
    std::shared_ptr<CatalogueState> state_;
};

double money(double value) {
    // Rounds to whole cents. For example, 450 * 0.2 = 90, and 360 * 0.14 = 50.4.
    return std::round(value * 100) / 100;
}

// A course's price after a coupon (none: no coupon), or nothing for a
// coupon we do not know.
struct Quote {
    double original;
    double discount;
    double beforeTax;
    double tax;
    double total;
};
std::optional<Quote> quoteOf(const CourseSeed &c, const std::optional<std::string> &coupon) {
    // With no coupon, off stays 0. The discount coupon takes 20% off, and the free coupon takes
    // 100% off.
    double off = 0;
    if (coupon) {
        if (*coupon == DemoCatalogue::discountCoupon)
            off = 0.2;
        else if (*coupon == DemoCatalogue::freeCoupon)
            off = 1.0;
        else
            return std::nullopt;
    }
    Quote q{};
    // Each step is rounded to cents before the next uses it. Course 1 (450) with the discount
    // coupon gives 90 off, 360 before tax, 50.4 tax and 410.4 in total. Without a coupon it gives
    // 63 tax and 513 in total.
    q.original = c.isFree ? 0 : c.price;
    q.discount = money(q.original * off);
    q.beforeTax = money(q.original - q.discount);
    q.tax = money(q.beforeTax * 0.14);  // the site settings' tax percentage
    q.total = money(q.beforeTax + q.tax);
    return q;
}

Reply priceQuote(const Ask &ask, const Request &request, const CourseSeed &c) {
    const auto coupon = request.queryValue("coupon");
    const std::optional<Quote> q = quoteOf(c, coupon);
    // The only failure is an unrecognised coupon; the route has already checked the slug.
    if (!q)
        return message(ask, {"The coupon code is invalid or has expired.", "كود الخصم غير صالح أو منتهي الصلاحية."},
                       422);
    const Json quote = {{"original_price", q->original},
                        {"discounted_price", q->discount},
                        {"price_before_tax", q->beforeTax},
                        {"tax_value", q->tax},
                        {"coupon_code", coupon ? Json(*coupon) : Json(nullptr)},
                        {"total_price", q->total}};
    // Open to visitors, since only the seed and the query are read.
    return Reply::json(Json{{"data", quote}}.dump());
}

// A review of an enrolled learner, listed first from then on. Called with
// the state's lock held.
Reply addReview(CatalogueState &state, const Ask &ask, const Request &request, const CourseSeed &c) {
    // Only learners who can watch the course may review it. A learner may add any number of
    // reviews.
    if (!canWatch(ask, c)) return message(ask, notEnrolled, 422);
    const Json b = jsonBody(request);
    const auto rating = b.find("rating");
    const auto text = b.find("review");
    // The rating must be a JSON number from 1 to 5. Fractions such as 3.5 pass, while a string
    // such as "4" is refused. The error lists messages under the field's name.
    if (rating == b.end() || !rating->is_number() || rating->get<double>() < 1 || rating->get<double>() > 5)
        return Reply::json(Json{{"message", {{"rating", {say(ask, {"The rating must be between 1 and 5.",
                                                                  "يجب أن يكون التقييم بين 1 و5."})}}}}}
                               .dump(),
                           422);
    // The review text may be missing, null or a string. An explicit null is stored as null.
    if (text != b.end() && !text->is_null() && !text->is_string())
        return Reply::json(Json{{"message", {{"review", {say(ask, {"The review must be a text.",
                                                                  "يجب أن يكون التقييم نصًا."})}}}}}
                               .dump(),
                           422);
    // The account is looked up again to get its email and name. If the lookup fails, both are
    // stored as empty strings.
    const auto account = signedInAccount(*ask.server, request);
    auto &reviews = state.addedReviews[c.slug];
    // Added review ids are 100000 + course id * 1000 + the number already added + 1. The first
    // added review on course 4 is therefore 104001, apart from the seeded ids.
    const int id = 100000 + c.id * 1000 + int(reviews.size()) + 1;
    // Inserting at the front keeps the list newest first, which is the order reviewsJson sends.
    reviews.insert(reviews.begin(),
                   Json{{"id", id},
                        {"user",
                         {{"id", ask.accountId},
                          {"email", account ? account->email : std::string()},
                          {"name", account ? account->name : std::string()},
                          {"image", nullptr}}},
                        {"rating", rating->get<double>()},
                        {"review", text == b.end() ? Json(nullptr) : *text},
                        {"created_at", isoUtc(std::chrono::system_clock::now())}});
    return message(ask, {"Thank you! Your review was added.", "شكرًا لك! تمت إضافة تقييمك."}, 200);
}

// Lets code outside these routes price a course and record an enrolment. It works on the same
// CatalogueState, under the same mutex, so the catalogue routes see the result on their next
// request.
class Ledger final : public CatalogueLedger {
public:
    explicit Ledger(std::shared_ptr<CatalogueState> state) : state_(std::move(state)) {}

    std::optional<CourseSale> sale(const SignedInAccount &account, const std::string &slug,
                                   const std::optional<std::string> &coupon) override {
        // The seed never changes, so the slug is looked up before the lock is taken. An unknown
        // slug gives nothing.
        const CourseSeed *c = courseBySlug(slug);
        if (!c) return std::nullopt;
        std::lock_guard lock(state_->mutex);
        CourseSale sale;
        // With an unknown coupon, total keeps CourseSale's default rather than failing the whole
        // sale.
        if (const std::optional<Quote> q = quoteOf(*c, coupon)) sale.total = q->total;
        const Learner &learner = state_->learner(account);
        if (const auto it = learner.enrolments.find(c->slug); it != learner.enrolments.end()) {
            const std::string status = it->second.status;
            // A confirmed enrolment counts as already bought, and so does one still waiting on
            // payment. A refunded enrolment, or a pending one whose payment failed, can be bought
            // again.
            sale.alreadyEnrolled = status == "confirmed" ||
                                   (status == "pending" && std::string(it->second.payment) == "pending");
        }
        return sale;
    }

    void enrol(const SignedInAccount &account, const std::string &slug, const char *status,
               const char *payment) override {
        const CourseSeed *c = courseBySlug(slug);
        // An unknown slug is ignored without any signal to the caller.
        if (!c) return;
        std::lock_guard lock(state_->mutex);
        // Replaces any earlier enrolment for the course. The two pointers are stored as they are,
        // so the caller must pass strings that outlive the state.
        state_->learner(account).enrolments[c->slug] = Enrolment{status, payment};
    }

private:
    std::shared_ptr<CatalogueState> state_;
};

} // namespace

std::shared_ptr<CatalogueLedger> registerCatalogueRoutes(fixture::Server &server) {
    // Each call makes a fresh state, so every learner record starts from its seed again.
    auto state = std::make_shared<CatalogueState>();
    CatalogueRoutes routes(server, state);

    routes.open("GET", "/api/v1/courses", [](const Ask &ask, const Request &request) {
        // Filters from the query, then pages with DemoCatalogue::coursesPerPage items per page.
        return Reply::json(coursePage(ask, filtered(ask, request), request).dump());
    });

    routes.own("GET", "/api/v1/my-courses", [](const Ask &ask, const Request &request) {
        std::vector<const CourseSeed *> list;
        // Only confirmed enrolments are listed, in seed order; pending and refunded courses stay
        // out.
        for (const CourseSeed &c : courses())
            if (canWatch(ask, c)) list.push_back(&c);
        // Small pages, so that My Courses and the downloads list's check walk several.
        return Reply::json(coursePage(ask, list, request, DemoCatalogue::myCoursesPerPage).dump());
    });

    // Outside the app's API: ends the caller's enrolment in a course, so the
    // downloads of a course one left can be seen going.
    routes.own("POST", "/demo/unenroll", [](const Ask &ask, const Request &request) {
        const Json b = jsonBody(request);
        const auto slug = b.find("slug");
        // Reads the slug from a JSON body field "slug". A missing field, a field that is not a
        // string or an unknown slug all end in the 404 below.
        const CourseSeed *c = slug != b.end() && slug->is_string() ? courseBySlug(slug->get<std::string>()) : nullptr;
        // Erasing removes the enrolment whatever its status. Favourites, completed lectures and
        // watch time stay.
        if (!c || ask.learner->enrolments.erase(c->slug) == 0)
            return message(ask, {"Not enrolled in this course.", "غير مسجل في هذه الدورة."}, 404);
        std::cout << "demo-backend: account " << ask.accountId << " left " << c->slug << std::endl;
        return message(ask, {"Enrolment ended.", "تم إنهاء التسجيل."}, 200);
    });

    routes.openSegment("GET", "/api/v1/home/section-data/",
                       [](const Ask &ask, const Request &request, const std::string &segment) {
                           const Reply missing = message(ask, {"Section not found.", "القسم غير موجود."}, 404);
                           // Only 1 to 6 plain digits pass, so strtol below always fits an int and
                           // never meets a sign or a space.
                           if (segment.empty() || segment.size() > 6 ||
                               segment.find_first_not_of("0123456789") != std::string::npos)
                               return missing;
                           const int section = int(std::strtol(segment.c_str(), nullptr, 10));
                           // The non-course sections are tried first. Any other id falls through
                           // to the course sections and is paged like /courses.
                           if (const auto data = homeSectionData(ask, request, section))
                               return Reply::json(data->dump());
                           const auto list = sectionCourses(section);
                           if (!list) return missing;
                           return Reply::json(coursePage(ask, *list, request).dump());
                       });

    routes.open("GET", "/api/v1/home/sections", [](const Ask &ask, const Request &) {
        Json list = Json::array();
        // Sends id, type and the name in the request's language, in the order of homeSections().
        for (const SectionSeed &section : homeSections())
            list.push_back({{"id", section.id}, {"type", section.type}, {"name", say(ask, section.name)}});
        return Reply::json(Json{{"data", list}}.dump());
    });

    // The filter sheet's lists: every category, and the subcategories of one.
    routes.open("GET", "/api/v1/categories", [](const Ask &ask, const Request &request) {
        Json list = Json::array();
        // Only top-level categories are listed, 10 per page unless per_page says otherwise.
        for (const Named &n : categories())
            if (n.id < 10) list.push_back(namedJson(ask, n, "category", coursesIn(n.id)));
        return Reply::json(
            page(list, number(request, "page", 1, 1, 1000), number(request, "per_page", 10, 1, 1000)).dump());
    });
    routes.open("GET", "/api/v1/sub-categories", [](const Ask &ask, const Request &request) {
        const long long parent = number(request, "parent_id", 0, 0, 1000000);
        Json list = Json::array();
        for (const Named &n : categories())
            if (n.id >= 10 && n.id / 10 == parent) list.push_back(namedJson(ask, n, "category", coursesIn(n.id)));
        return Reply::json(
            page(list, number(request, "page", 1, 1, 1000), number(request, "per_page", 10, 1, 1000)).dump());
    });

    // The key is spelt "universitie_id[i]", as the app sends it.
    routes.open("GET", "/api/v1/colleges", [](const Ask &ask, const Request &request) {
        const auto wanted = idList(request, "universitie_id");
        Json list = Json::array();
        // The university is the college id / 100. With no universitie_id values, all six colleges
        // are listed.
        for (const College &college : colleges())
            if (wanted.empty() || std::find(wanted.begin(), wanted.end(), college.id / 100) != wanted.end())
                list.push_back({{"id", college.id},
                                {"name", say(ask, college.name)},
                                {"courses_count", coursesInCollege(college.id)}});
        // Always paged, 10 per page, unlike the home drill-down, which returns the whole list
        // without "page".
        return Reply::json(page(list, number(request, "page", 1, 1, 1000), drillDownPerPage).dump());
    });

    routes.openSegment("GET", "/api/v1/colleges/education-stage/",
                       [](const Ask &ask, const Request &, const std::string &segment) {
                           const auto it = std::find_if(colleges().begin(), colleges().end(), [&](const College &c) {
                               // Compared as text, so only the plain decimal id matches; "0101" is
                               // not found.
                               return std::to_string(c.id) == segment;
                           });
                           if (it == colleges().end())
                               return message(ask, {"College not found.", "الكلية غير موجودة."}, 404);
                           Json stages = Json::array();
                           for (int n = 1; n <= it->stages; ++n)
                               stages.push_back(n);
                           return Reply::json(Json{{"data", stages}}.dump());
                       });

    routes.openSegment("GET", "/api/v1/courses/show/", [](const Ask &ask, const Request &, const std::string &slug) {
        const CourseSeed *c = courseBySlug(slug);
        if (!c) return message(ask, courseMissing, 404);
        return Reply::json(Json{{"data", courseJson(ask, *c)}}.dump());
    });

    routes.openSegment("GET", "/api/v1/courses/sections/",
                       [](const Ask &ask, const Request &request, const std::string &slug) {
                           const CourseSeed *c = courseBySlug(slug);
                           if (!c) return message(ask, courseMissing, 404);
                           // per_page defaults to 1000, so all three sections come back on page 1
                           // unless the caller asks for less.
                           return Reply::json(page(sectionsJson(ask, *c), number(request, "page", 1, 1, 1000),
                                                   number(request, "per_page", 1000, 1, 1000))
                                                  .dump());
                       });

    routes.openSegment("GET", "/api/v1/courses/reviews/",
                       [](const Ask &ask, const Request &request, const std::string &slug) {
                           const CourseSeed *c = courseBySlug(slug);
                           if (!c) return message(ask, courseMissing, 404);
                           // Ten reviews per page by default, at most 50.
                           return Reply::json(page(reviewsJson(ask, *c), number(request, "page", 1, 1, 1000),
                                                   number(request, "per_page", 10, 1, 50))
                                                  .dump());
                       });

    routes.openSegment("GET", "/api/v1/courses/get-price/",
                       [](const Ask &ask, const Request &request, const std::string &slug) {
                           const CourseSeed *c = courseBySlug(slug);
                           if (!c) return message(ask, courseMissing, 404);
                           return priceQuote(ask, request, *c);
                       });

    routes.own("GET", "/api/v1/favorites", [](const Ask &ask, const Request &request) {
        std::vector<const CourseSeed *> list;
        for (const CourseSeed &c : courses())
            if (ask.learner->favourites.count(c.slug)) list.push_back(&c);
        return Reply::json(coursePage(ask, list, request).dump());
    });

    routes.own("POST", "/api/v1/favorites/toggle", [](const Ask &ask, const Request &request) {
        const Json b = jsonBody(request);
        const auto slug = b.find("course_slug");
        // Reads the JSON body field "course_slug". A missing field, a field that is not a string
        // or an unknown slug all give a 422 under "course_slug".
        const CourseSeed *c = slug != b.end() && slug->is_string() ? courseBySlug(slug->get<std::string>()) : nullptr;
        if (!c)
            return Reply::json(Json{{"message", {{"course_slug", {say(ask, {"The selected course is invalid.",
                                                                             "الدورة المحددة غير صالحة."})}}}}}
                                   .dump(),
                               422);
        auto &favourites = ask.learner->favourites;
        // insert() reports whether the slug was new. If it was not, the slug is removed instead,
        // so the same call switches it on and off.
        const bool added = favourites.insert(c->slug).second;
        if (!added) favourites.erase(c->slug);
        const Json answer = {{"success", true},
                             {"message", say(ask, added ? Text{"Added to your wishlist.", "تمت الإضافة إلى المفضلة."}
                                                        : Text{"Removed from your wishlist.", "تمت الإزالة من المفضلة."})},
                             {"data", courseJson(ask, *c)}};
        return Reply::json(answer.dump());
    });

    // The paths hold a slug or an id in the middle: one route for each.
    for (const CourseSeed &seed : courses()) {
        const CourseSeed *c = &seed;
        for (int n = 1; n <= lecturesPerCourse; ++n) {
            const int lecture = c->id * 100 + n;
            routes.own("POST", "/api/v1/courses/lectures/" + std::to_string(lecture) + "/toggle-completion",
                       [c, lecture](const Ask &ask, const Request &) {
                           // Only learners who can watch may toggle; a pending or refunded learner
                           // gets 403.
                           if (!canWatch(ask, *c)) return message(ask, notEnrolled, 403);
                           // The physics outline is refused, so the app's rollback shows.
                           if (lecture == 603)
                               return message(ask, {"Open the outline before marking it done.",
                                                    "افتح المخطط قبل تعليمه كمكتمل."},
                                              422);
                           auto &done = ask.learner->completed;
                           const bool completed = done.insert(lecture).second;
                           if (!completed) done.erase(lecture);
                           // Dropping the reported progress makes progressOf count lectures from
                           // now on. For data-structures-101 with 101, 102 and 104 done, marking
                           // 103 changes the shown 45 to 50.
                           ask.learner->reportedProgress.erase(c->slug);
                           return message(ask,
                                          completed ? Text{"Lecture marked as completed.", "تم تعليم المحاضرة كمكتملة."}
                                                    : Text{"Lecture marked as not completed.",
                                                           "تم تعليم المحاضرة كغير مكتملة."},
                                          200);
                       });
        }
        routes.own("POST", std::string("/api/v1/courses/add/review/") + c->slug,
                   [c, state](const Ask &ask, const Request &request) {
                       // The wrapper already holds the state's mutex here, which addReview relies
                       // on.
                       return addReview(*state, ask, request, *c);
                   });
        routes.own("POST", std::string("/api/v1/courses/") + c->slug + "/watch-time",
                   [c](const Ask &ask, const Request &request) {
                       if (!canWatch(ask, *c)) return message(ask, notEnrolled, 403);
                       const Json b = jsonBody(request);
                       const auto seconds = b.find("seconds");
                       // Accepts only a JSON integer from 1 to 86400; a float or a numeric string
                       // is refused.
                       if (seconds == b.end() || !seconds->is_number_integer() || seconds->get<long long>() < 1 ||
                           seconds->get<long long>() > 86400)
                           return Reply::json(Json{{"message", {{"seconds", {say(ask, {"The seconds must be between 1 and 86400.",
                                                                                        "يجب أن تكون الثواني بين 1 و86400."})}}}}}
                                                  .dump(),
                                              422);
                       // operator[] starts a new course's total at 0. Each call adds its seconds,
                       // and the reply sends the running total.
                       long long &total = ask.learner->watchedSeconds[c->slug];
                       total += seconds->get<long long>();
                       std::cout << "demo-backend: watch time of account " << ask.accountId << " in " << c->slug
                                 << ": +" << seconds->get<long long>() << " s, " << total << " s in all" << std::endl;
                       const Json answer = {{"message", say(ask, {"Watch time saved.", "تم حفظ وقت المشاهدة."})},
                                            {"data", {{"total_watched_seconds", total}}}};
                       return Reply::json(answer.dump());
                   });
    }

    // Registered straight on the server, without the lock or an Ask, since only the static seed
    // tables are read. The name passed in includes ".svg".
    server.onPrefix("GET", "/storage/catalogue/", [](const Request &, const std::string &name) {
        const auto svg = pictureNamed(name);
        if (!svg) return Reply::message("Not found.", 404);
        // Served as text with the SVG content type set by hand, so browsers and image loaders draw
        // it.
        Reply reply = Reply::text(*svg);
        reply.contentType = "image/svg+xml";
        return reply;
    });
    // The Ledger shares the state with every route registered above.
    return std::make_shared<Ledger>(state);
}

bool isCatalogueCourse(const std::string &slug) {
    // True for exactly the twelve seeded slugs.
    return courseBySlug(slug) != nullptr;
}

std::string reviewerPicture(const Request &request, int reviewer) {
    // The address has the same shape as picture("reviewer-<n>"). pictureNamed serves it for
    // positions 0 to 11 and answers 404 beyond them.
    return originOf(request) + "/storage/catalogue/reviewer-" + std::to_string(reviewer) + ".svg";
}

} // namespace norvelanta::demo

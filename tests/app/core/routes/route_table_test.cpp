/*
 * Checks the app's route table end to end: every route's name and path in order, the screen class
 * each name builds, the argument each screen receives, and the error page shown for a name or
 * argument that does not fit. The route cases are listed in the same order as appRoutes(), so one
 * index pairs a case with its route. Each test drives a Navigator that was built with appRoutes()
 * over a container whose preference store is backed by a temporary file and whose secure store
 * lives in memory. What a screen shows of its argument is read back through accessors on the
 * screen classes this fixture knows; any other screen goes unchecked.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>

#include <QTemporaryDir>

#include "core/providers/storage_providers.h"
#include "core/routes/navigator.h"
#include "core/routes/route_error_screen.h"
#include "core/routes/route_table.h"
#include "core/services/in_memory_secure_store.h"
#include "core/widgets/app_app_bar.h"
#include "features/app_update/presentation/app_update_screen.h"
#include "features/courses/presentation/details/course_details_screen.h"
#include "features/courses/presentation/meeting/course_meeting_webview_screen.h"
#include "features/courses/presentation/player/course_video_player_screen.h"
#include "features/courses/presentation/viewing/course_viewing_screen.h"
#include "features/auth/presentation/otp_args.h"
#include "features/checkout/models/manual_payment_args.h"
#include "features/checkout/models/payment_success_args.h"
#include "features/checkout/models/payment_under_review_args.h"
#include "features/checkout/presentation/checkout_screen.h"
#include "features/checkout/presentation/manual_payment_screen.h"
#include "features/checkout/presentation/payment_success_screen.h"
#include "features/checkout/presentation/payment_under_review_screen.h"
#include "features/categories/presentation/all_course_categories_screen.h"
#include "features/checkout/presentation/payment_webview_screen.h"
#include "features/courses/models/category_courses_args.h"
#include "features/courses/presentation/lists/category_courses_screen.h"
#include "features/courses/models/course.h"
#include "features/courses/models/course_attachment_preview_args.h"
#include "features/courses/models/course_discussion_replies_args.h"
#include "features/courses/models/course_discussions_args.h"
#include "features/courses/models/course_meeting_webview_args.h"
#include "features/courses/models/course_reviews_args.h"
#include "features/courses/models/course_video_player_args.h"
#include "features/courses/models/quiz_args.h"
#include "features/courses/models/quiz_result_args.h"
#include "features/universities/models/colleges_screen_args.h"
#include "features/universities/models/education_stages_args.h"
#include "features/profile/presentation/downloaded_course_detail_screen.h"
#include "features/universities/presentation/colleges_screen.h"
#include "features/universities/presentation/education_stages_screen.h"
#include "features/universities/presentation/universities_screen.h"
#include "generated/l10n/app_localizations.h"
#include "state/container.h"
#include "support/course_test_support.h"
#include "support/navigation_test_support.h"

namespace {

// One row of the table: the route name to push, the path it must be declared with, the argument to
// push along, and the class name the built page must report.
struct RouteCase {
    // The name used to navigate; it differs from the path for some routes, such as
    // "/forgetPassword" at "/forget_password".
    const char *name;
    const char *path;
    // Empty when the route takes no argument; otherwise it holds exactly the type the route
    // expects, such as qint64 for the category section rather than int.
    std::any argument;
    // Compared with metaObject()->className(), so it must be the bare class name of the screen.
    const char *screen;
    // A part of the stand-in's argument text that proves the argument arrived.
    const char *shows;
};

// Builds the cases in the same order as appRoutes(), because HoldsTheFortyOneRoutesInOrder
// compares the two lists index by index.
std::vector<RouteCase> routeCases() {
    using S = QString;
    QList<std::pair<QString, QString>> qualities{{S("720p"), S("https://v/720")}, {S("360p"), S("https://v/360")}};
    return {
        {"/splash", "/splash", {}, "SplashScreen", ""},
        {"/landing", "/landing", {}, "LandingScreen", ""},
        {"/onboarding", "/onboarding", {}, "OnboardingScreen", ""},
        {"/sign_in", "/sign_in", {}, "SignInScreen", ""},
        {"/forgetPassword", "/forget_password", {}, "ForgetPasswordScreen", ""},
        {"/register", "/register", {}, "CreateAccountScreen", ""},
        {"/otp", "/otp", OtpArgs{S("Code sent"), S("a@b.c"), OtpType::register_}, "OtpVerificationScreen",
         "a@b.c (register): Code sent"},
        {"/password_updated_successfully",
         "/password_updated_successfully",
         {},
         "PasswordUpdatedSuccessfullyScreen",
         ""},
        {"/create_new_password", "/create_new_password", S("a@b.c"), "CreateNewPasswordScreen", "a@b.c"},
        {"/account_created_successfully", "/account_created_successfully", {}, "CreateAccountSuccessScreen", ""},
        {"/main", "/main", {}, "MainScreen", ""},
        {"/all_course_categories", "/all_course_categories", qint64(12), "AllCourseCategoriesScreen", "12"},
        {"/notifications", "/notifications", {}, "NotificationsScreen", ""},
        {"/universities", "/universities", 5, "UniversitiesScreen", "section 5"},
        {"/colleges", "/colleges", CollegesScreenArgs{3, S("Cairo")}, "CollegesScreen", "Cairo (3)"},
        {"/education_stages", "/education_stages", EducationStagesArgs{3, S("Cairo"), 9, S("Law")},
         "EducationStagesScreen", "Cairo (3) / Law (9)"},
        {"/manage_profile", "/manage_profile", {}, "ManageProfileScreen", ""},
        {"/change_password", "/change_password", {}, "ChangePasswordScreen", ""},
        {"/delete_account", "/delete_account", {}, "DeleteAccountScreen", ""},
        {"/course_details", "/course", S("intro-c"), "CourseDetailsScreen", "intro-c"},
        {"/course_reviews", "/course_reviews", CourseReviewsArgs{S("intro-c"), true}, "CourseReviewsScreen",
         "slug: intro-c, can write: yes"},
        {"/course_write_review", "/course_write_review", S("intro-c"), "WriteReviewScreen", "slug: intro-c"},
        {"/course_viewing", "/course_viewing", S("intro-c"), "CourseViewingScreen", "intro-c"},
        {"/course_discussions", "/course_discussions", CourseDiscussionsArgs{S("intro-c")}, "CourseDiscussionsScreen",
         "slug: intro-c"},
        {"/course_discussion_replies", "/course_discussion_replies", CourseDiscussionRepliesArgs{77, S("intro-c"), nullptr},
         "CourseDiscussionRepliesScreen", "discussion 77 of intro-c"},
        {"/course_video_player", "/course_video_player", CourseVideoPlayerArgs{S("https://v/main"), qualities},
         "CourseVideoPlayerScreen", "https://v/main: 720p, 360p"},
        {"/downloads", "/downloads", {}, "DownloadsScreen", ""},
        {"/category_courses", "/category_courses",
         CategoryCoursesArgs{S("Law"), QList<qint64>{1, 2}, std::nullopt, qint64(4), std::nullopt, QList<qint64>{3}},
         "CategoryCoursesScreen", "Law"},
        {"/checkout", "/checkout", course_test::course("intro-c", "Intro", "Mona"), "CheckoutScreen",
         "Intro (intro-c), Mona"},
        {"/manual_payment", "/manual_payment", ManualPaymentArgs{S("intro-c"), S("cover"), S("Intro"), 150.5, {}},
         "ManualPaymentScreen", "Intro (intro-c): 150.5"},
        {"/payment_under_review", "/payment_under_review", PaymentUnderReviewArgs{S("Pending"), S("intro-c"), {}, {}},
         "PaymentUnderReviewScreen", "intro-c: Pending"},
        {"/payment_webview", "/payment_webview", S("https://pay/x"), "PaymentWebviewScreen", "https://pay/x"},
        {"/payment_success", "/payment_success", PaymentSuccessArgs{S("Intro"), S("intro-c")}, "PaymentSuccessScreen",
         "Intro (intro-c)"},
        {"/quiz", "/quiz", QuizArgs{8, 30, QDateTime(QDate(2024, 5, 1), QTime(9, 0))}, "QuizScreen",
         "assignment 8, 30 min, from 2024-05-01T09:00:00"},
        {"/quiz_result", "/quiz_result", QuizResultArgs{SubmitAssignmentResponse{10, 7}, 8}, "QuizResultScreen", "assignment 8"},
        {"/review_answers", "/review_answers", qint64(8), "ReviewAnswersScreen", "assignment 8"},
        {"/course_meeting_webview", "/course_meeting_webview", CourseMeetingWebviewArgs{S("https://m/1"), S("Live")},
         "CourseMeetingWebviewScreen", "Live: https://m/1"},
        {"/course_attachment_preview", "/course_attachment_preview",
         CourseAttachmentPreviewArgs{S("https://f/a.pdf"), S("Notes")}, "CourseAttachmentPreviewScreen",
         "Notes: https://f/a.pdf"},
        {"/downloaded_course_detail", "/downloaded_course_detail", S("intro-c"), "DownloadedCourseDetailScreen",
         "intro-c"},
        {"/about_us", "/about_us", {}, "AboutUsScreen", ""},
        {"/app_update", "/app_update", true, "AppUpdateScreen", "forced"},
    };
}

// Members are declared as dir, container, navigator, and are built in that order, which the
// constructor relies on.
class RouteTableTest : public ::testing::Test {
protected:
    // dir exists before the preference store opens "p.json" in it. The comma expression loads the
    // English messages before navigator is built, so the initial splash page already has its
    // strings.
    RouteTableTest()
        : container({preferencesStoreProvider.overrideWithValue(
                         std::shared_ptr<PreferencesStore>(PreferencesStore::open(dir.filePath("p.json")))),
                     secureStoreProvider.overrideWithValue(std::make_shared<InMemorySecureStore>())}),
          navigator((loadMessages(), container), appRoutes(), QString::fromLatin1(kInitialRoute)) {}

    // Screens read the current messages while they are built, as in the app,
    // where the root loads them before the first page.
    static void loadMessages() { AppLocalizations::load(QStringLiteral("en")); }

    // Reports the class of whatever page is on top, including RouteErrorScreen when a navigation
    // failed.
    QString screenClass() const { return QString::fromLatin1(navigator.currentPage()->metaObject()->className()); }
    // The argument as the page shows it: a stand-in's text; for a built
    // screen, what it exposes of it. Built screens test the rest themselves.
    std::optional<QString> shownArgument() const {
        // Tries each known screen class in turn; the first match formats its argument in the same
        // shape as that route's shows text.
        QWidget *page = navigator.currentPage();
        // A true force() gives "forced" and a false one "optional", which lets
        // OptionalArgumentsFallBack see the default that applies without an argument.
        if (auto *update = qobject_cast<AppUpdateScreen *>(page))
            return update->force() ? QStringLiteral("forced") : QStringLiteral("optional");
        if (auto *details = qobject_cast<CourseDetailsScreen *>(page)) return details->slug();
        if (auto *checkout = qobject_cast<CheckoutScreen *>(page))
            return QStringLiteral("%1 (%2), %3")
                .arg(checkout->course().name, checkout->course().slug, checkout->course().instructor.name);
        if (auto *manual = qobject_cast<ManualPaymentScreen *>(page))
            return QStringLiteral("%1 (%2): %3").arg(manual->args().courseName, manual->args().courseSlug).arg(manual->args().totalPrice);
        if (auto *webview = qobject_cast<PaymentWebviewScreen *>(page)) return webview->url();
        if (auto *viewing = qobject_cast<CourseViewingScreen *>(page)) return viewing->slug();
        if (auto *downloaded = qobject_cast<DownloadedCourseDetailScreen *>(page)) return downloaded->slug();
        if (auto *success = qobject_cast<PaymentSuccessScreen *>(page))
            return QStringLiteral("%1 (%2)").arg(success->args().courseName, success->args().courseSlug);
        if (auto *review = qobject_cast<PaymentUnderReviewScreen *>(page))
            return QStringLiteral("%1: %2").arg(review->args().courseSlug, review->args().message);
        if (auto *courses = qobject_cast<CategoryCoursesScreen *>(page)) return courses->title();
        if (auto *categories = qobject_cast<AllCourseCategoriesScreen *>(page))
            return QString::number(categories->sectionId());
        if (auto *universities = qobject_cast<UniversitiesScreen *>(page))
            return QStringLiteral("section %1").arg(universities->sectionId());
        if (auto *colleges = qobject_cast<CollegesScreen *>(page))
            return QStringLiteral("%1 (%2)").arg(colleges->args().universityName).arg(colleges->args().universityId);
        if (auto *stages = qobject_cast<EducationStagesScreen *>(page))
            return QStringLiteral("%1 (%2) / %3 (%4)")
                .arg(stages->args().universityName)
                .arg(stages->args().universityId)
                .arg(stages->args().collegeName)
                .arg(stages->args().collegeId);
        if (auto *meeting = qobject_cast<CourseMeetingWebviewScreen *>(page))
            return meeting->title() + QStringLiteral(": ") + meeting->url();
        if (auto *video = qobject_cast<CourseVideoPlayerScreen *>(page)) {
            QStringList labels;
            // A screen without qualities counts as an empty list, so its text ends in ": "
            // followed by nothing.
            for (const auto &[label, url] : video->qualities().value_or(CourseVideoPlayerScreen::Qualities()))
                labels << label;
            return video->url() + QStringLiteral(": ") + labels.join(QStringLiteral(", "));
        }
        // Any screen not listed above gives no value.
        return std::nullopt;
    }
    // Checks text only when shownArgument() returns one; for every other screen the case's shows
    // value is not compared.
    void expectShown(const char *text) const {
        if (const std::optional<QString> shown = shownArgument()) {
            EXPECT_EQ(*shown, QString::fromUtf8(text));
        }
    }

    // Holds the preference file for one test and is deleted with the fixture, so no test reads
    // another's preferences.
    QTemporaryDir dir;
    state::Container container;
    Navigator navigator;
};

// Index-by-index comparison means a route reordered, added or dropped fails here, not only a
// renamed one.
TEST_F(RouteTableTest, HoldsTheFortyOneRoutesInOrder) {
    const std::vector<AppRoute> routes = appRoutes();
    const std::vector<RouteCase> cases = routeCases();
    // ASSERT stops the test before the loop could index past the shorter list.
    ASSERT_EQ(routes.size(), 41u);
    ASSERT_EQ(cases.size(), 41u);
    std::set<QString> names;
    for (std::size_t i = 0; i < routes.size(); ++i) {
        EXPECT_EQ(routes[i].name, cases[i].name) << i;
        EXPECT_EQ(routes[i].path, cases[i].path) << i;
        names.insert(routes[i].name);
    }
    // Because the set drops repeats, 41 entries show that no two routes share a name.
    EXPECT_EQ(names.size(), 41u);
}

// The initial route given to the constructor is the splash, and its page is built at once, with no
// push needed.
TEST_F(RouteTableTest, StartsAtTheSplash) {
    EXPECT_EQ(navigator.currentName(), "/splash");
    EXPECT_EQ(screenClass(), "SplashScreen");
}

// Every case is pushed over the splash and then popped, so each screen is built on a stack of
// exactly two pages.
TEST_F(RouteTableTest, EveryRouteOpensItsScreenWithItsArgument) {
    for (const RouteCase &route : routeCases()) {
        SCOPED_TRACE(route.name);
        (void)navigator.push(QString::fromLatin1(route.name), route.argument);
        // Checks the name, not the path: the navigator reports the name it was pushed with.
        EXPECT_EQ(navigator.currentName(), route.name);
        EXPECT_EQ(screenClass(), route.screen);
        expectShown(route.shows);
        navigator.pop();
    }
    // One page left means each pop removed exactly what its push added, ending back at the splash.
    EXPECT_EQ(navigator.pageCount(), 1);
}

// Each bad call must land on RouteErrorScreen and not on a screen built from a wrong or empty
// argument.
TEST_F(RouteTableTest, UnfittingNavigationShowsTheErrorPage) {
    struct Bad {
        const char *name;
        std::any argument;
    } cases[] = {
        {"/forget_password", {}},                // a path, not a name
        {"/nowhere", {}},                        // unknown
        {"/otp", {}},                            // missing record
        {"/otp", QStringLiteral("a@b.c")},       // wrong record
        {"/create_new_password", 5},             // integer for text
        {"/create_new_password", "a@b.c"},       // not a QString
        {"/universities", QStringLiteral("5")},  // text for integer
        {"/checkout", CourseReviewsArgs{}},      // another record
        {"/checkout", std::shared_ptr<const Course>()},  // no course
        {"/course_details", qint64(3)},          // optional, but of the wrong type
        {"/app_update", QStringLiteral("true")}, // optional, but of the wrong type
    };
    // The pages are reached with go, one after another from the same navigator, and each must end
    // on the error page on its own.
    for (const Bad &bad : cases) {
        SCOPED_TRACE(bad.name);
        navigator.go(QString::fromLatin1(bad.name), bad.argument);
        auto *error = qobject_cast<RouteErrorScreen *>(navigator.currentPage());
        ASSERT_NE(error, nullptr);
        // The error page keeps the name as it was asked for, even when it names no route at all,
        // as with "/nowhere".
        EXPECT_EQ(error->requested(), bad.name);
    }
}

// A route whose argument is optional builds its screen with a default when none is passed, but
// only through a name or a matching path.
TEST_F(RouteTableTest, OptionalArgumentsFallBack) {
    navigator.go(QStringLiteral("/app_update"));
    EXPECT_EQ(screenClass(), "AppUpdateScreen");
    expectShown("optional");

    // With no argument the detail screen's slug is empty, so expectShown("") passes.
    navigator.go(QStringLiteral("/course_details"));
    EXPECT_EQ(screenClass(), "CourseDetailsScreen");
    expectShown("");

    // Location navigation matches the path "/course", maps it to the name "/course_details", and
    // percent-decodes the query, so slug=intro%20c arrives as "intro c".
    navigator.goLocation(QStringLiteral("/course?slug=intro%20c"));
    EXPECT_EQ(navigator.currentName(), "/course_details");
    expectShown("intro c");

    // Without a query the slug falls back to empty, as it does with go and no argument.
    navigator.goLocation(QStringLiteral("/course"));
    expectShown("");

    // "/course_details" is a route name, not a declared path, so goLocation finds nothing and
    // shows the error page.
    navigator.goLocation(QStringLiteral("/course_details?slug=x"));
    EXPECT_NE(qobject_cast<RouteErrorScreen *>(navigator.currentPage()), nullptr);
}

} // namespace

/*
 * Builds the app's route list, in which each entry pairs a name and a path with a factory that
 * turns the container and a RouteRequest into a screen. Small helpers make one factory per
 * argument shape: none, a QString, an integer, a record passed whole, or a record split into
 * fields by a lambda. Every factory that checks its argument returns null when the argument is not
 * of the expected type. Three routes are written out by hand because each accepts more than one
 * shape of argument or checks more than the type.
 */
#include "core/routes/route_table.h"

#include <optional>

#include "features/app_update/presentation/app_update_screen.h"
#include "features/auth/presentation/change_password_screen.h"
#include "features/auth/presentation/create_account_screen.h"
#include "features/auth/presentation/create_account_success_screen.h"
#include "features/auth/presentation/create_new_password_screen.h"
#include "features/auth/presentation/delete_account_screen.h"
#include "features/auth/presentation/forget_password_screen.h"
#include "features/auth/presentation/otp_verification_screen.h"
#include "features/auth/presentation/password_updated_successfully_screen.h"
#include "features/auth/presentation/sign_in_screen.h"
#include "features/categories/presentation/all_course_categories_screen.h"
#include "features/checkout/presentation/checkout_screen.h"
#include "features/checkout/presentation/manual_payment_screen.h"
#include "features/checkout/presentation/payment_success_screen.h"
#include "features/checkout/presentation/payment_under_review_screen.h"
#include "features/checkout/presentation/payment_webview_screen.h"
#include "features/courses/models/category_courses_args.h"
#include "features/courses/models/course_attachment_preview_args.h"
#include "features/courses/models/course_meeting_webview_args.h"
#include "features/courses/models/course_video_player_args.h"
#include "features/courses/models/quiz_args.h"
#include "features/courses/presentation/lists/category_courses_screen.h"
#include "features/courses/presentation/attachment/course_attachment_preview_screen.h"
#include "features/courses/presentation/details/course_details_screen.h"
#include "features/courses/presentation/discussions/course_discussion_replies_screen.h"
#include "features/courses/presentation/discussions/course_discussions_screen.h"
#include "features/courses/presentation/meeting/course_meeting_webview_screen.h"
#include "features/courses/presentation/reviews/course_reviews_screen.h"
#include "features/courses/presentation/player/course_video_player_screen.h"
#include "features/courses/presentation/viewing/course_viewing_screen.h"
#include "features/courses/presentation/quiz/quiz_result_screen.h"
#include "features/courses/presentation/quiz/quiz_screen.h"
#include "features/courses/presentation/quiz/review_answers_screen.h"
#include "features/courses/presentation/reviews/write_review_screen.h"
#include "features/landing/presentation/landing_screen.h"
#include "features/main/presentation/main_screen.h"
#include "features/notifications/presentation/notifications_screen.h"
#include "features/onboarding/presentation/onboarding_screen.h"
#include "features/profile/presentation/about_us_screen.h"
#include "features/profile/presentation/downloaded_course_detail_screen.h"
#include "features/profile/presentation/downloads_screen.h"
#include "features/profile/presentation/manage_profile_screen.h"
#include "features/splash/presentation/splash_screen.h"
#include "features/universities/presentation/colleges_screen.h"
#include "features/universities/presentation/education_stages_screen.h"
#include "features/universities/presentation/universities_screen.h"

namespace {

using state::Container;

// Accepts both qint64 and int, so callers may pass an int literal; any other type, including an
// empty std::any, gives no value. Example: std::any(7) holds an int and yields 7, while
// std::any(7u) holds an unsigned and yields nullopt.
std::optional<qint64> integerArgument(const std::any &argument) {
    if (const auto *value = std::any_cast<qint64>(&argument)) return *value;
    if (const auto *value = std::any_cast<int>(&argument)) return *value;
    return std::nullopt;
}

// The name defaults to the path, and only a route whose name differs passes one. The factory
// ignores the request, so an argument given to such a route is dropped, not refused.
template <class Screen> AppRoute withoutArgument(const char *path, const char *name = nullptr) {
    return {QString::fromLatin1(name != nullptr ? name : path), QString::fromLatin1(path),
            [](Container &c, const RouteRequest &) -> QWidget * { return new Screen(c); }};
}

// std::any_cast to a pointer returns null on a type mismatch instead of throwing, and the factory
// then returns null. A const char* argument is not a QString and is refused.
template <class Screen> AppRoute withText(const char *path) {
    return {QString::fromLatin1(path), QString::fromLatin1(path), [](Container &c, const RouteRequest &r) -> QWidget * {
                const auto *text = std::any_cast<QString>(&r.argument);
                return text != nullptr ? new Screen(c, *text) : nullptr;
            }};
}

// Builds the screen with the id read by integerArgument. Only a missing id is refused, so an id of
// zero still builds a screen.
template <class Screen> AppRoute withInteger(const char *path) {
    return {QString::fromLatin1(path), QString::fromLatin1(path), [](Container &c, const RouteRequest &r) -> QWidget * {
                const std::optional<qint64> id = integerArgument(r.argument);
                return id ? new Screen(c, *id) : nullptr;
            }};
}

// A record handed to its screen whole.
template <class Screen, class Args> AppRoute withRecord(const char *path) {
    // The argument must hold exactly Args; a type derived from Args, or a pointer to Args, does
    // not match.
    return {QString::fromLatin1(path), QString::fromLatin1(path), [](Container &c, const RouteRequest &r) -> QWidget * {
                const auto *args = std::any_cast<Args>(&r.argument);
                return args != nullptr ? new Screen(c, *args) : nullptr;
            }};
}

// A record whose fields are handed to its screen one by one.
template <class Args, class Build> AppRoute withFields(const char *path, Build build) {
    // `build` is captured by value, so it lives as long as the route, and it is called only after
    // the argument has matched Args.
    return {QString::fromLatin1(path), QString::fromLatin1(path),
            [build](Container &c, const RouteRequest &r) -> QWidget * {
                const auto *args = std::any_cast<Args>(&r.argument);
                return args != nullptr ? build(c, *args) : nullptr;
            }};
}

// The name and path differ here. With no argument the slug comes from the request's query, so a
// location such as /course?slug=intro opens the course intro; with an argument present, that
// argument must be a QString.
AppRoute courseDetails() {
    return {QStringLiteral("/course_details"), QStringLiteral("/course"),
            [](Container &c, const RouteRequest &r) -> QWidget * {
                // An empty argument means a navigation by location. A query without a slug then
                // gives an empty string to the screen, not the error page.
                if (!r.argument.has_value())
                    return new CourseDetailsScreen(c,
                                                   r.query.queryItemValue(QStringLiteral("slug"), QUrl::FullyDecoded));
                // Any argument that is not a QString, an integer id included, is refused here.
                const auto *slug = std::any_cast<QString>(&r.argument);
                return slug != nullptr ? new CourseDetailsScreen(c, *slug) : nullptr;
            }};
}

// The course record of the checkout; an empty pointer is no course.
AppRoute checkout() {
    return {QStringLiteral("/checkout"), QStringLiteral("/checkout"),
            [](Container &c, const RouteRequest &r) -> QWidget * {
                // The exact type must be a shared_ptr to const Course; a shared_ptr to non-const
                // Course is a different type for std::any and is refused.
                const auto *course = std::any_cast<std::shared_ptr<const Course>>(&r.argument);
                return course != nullptr && *course ? new CheckoutScreen(c, *course) : nullptr;
            }};
}

// No argument opens the screen with `false`; a bool chooses the value, and any other type is
// refused.
AppRoute appUpdate() {
    return {QStringLiteral("/app_update"), QStringLiteral("/app_update"),
            [](Container &c, const RouteRequest &r) -> QWidget * {
                if (!r.argument.has_value()) return new AppUpdateScreen(c, false);
                const auto *force = std::any_cast<bool>(&r.argument);
                return force != nullptr ? new AppUpdateScreen(c, *force) : nullptr;
            }};
}

} // namespace

// Each call builds the table anew, in the order written below.
std::vector<AppRoute> appRoutes() {
    // Routes taking an id use withInteger, routes taking text use withText, and routes taking a
    // record of their own type use withRecord or withFields.
    return {
        withoutArgument<SplashScreen>("/splash"),
        withoutArgument<LandingScreen>("/landing"),
        withoutArgument<OnboardingScreen>("/onboarding"),
        withoutArgument<SignInScreen>("/sign_in"),
        withoutArgument<ForgetPasswordScreen>("/forget_password", "/forgetPassword"),
        withoutArgument<CreateAccountScreen>("/register"),
        withRecord<OtpVerificationScreen, OtpArgs>("/otp"),
        withoutArgument<PasswordUpdatedSuccessfullyScreen>("/password_updated_successfully"),
        withText<CreateNewPasswordScreen>("/create_new_password"),
        withoutArgument<CreateAccountSuccessScreen>("/account_created_successfully"),
        withoutArgument<MainScreen>("/main"),
        withInteger<AllCourseCategoriesScreen>("/all_course_categories"),
        withoutArgument<NotificationsScreen>("/notifications"),
        withInteger<UniversitiesScreen>("/universities"),
        withRecord<CollegesScreen, CollegesScreenArgs>("/colleges"),
        withRecord<EducationStagesScreen, EducationStagesArgs>("/education_stages"),
        withoutArgument<ManageProfileScreen>("/manage_profile"),
        withoutArgument<ChangePasswordScreen>("/change_password"),
        withoutArgument<DeleteAccountScreen>("/delete_account"),
        courseDetails(),
        withRecord<CourseReviewsScreen, CourseReviewsArgs>("/course_reviews"),
        withText<WriteReviewScreen>("/course_write_review"),
        withText<CourseViewingScreen>("/course_viewing"),
        withRecord<CourseDiscussionsScreen, CourseDiscussionsArgs>("/course_discussions"),
        withRecord<CourseDiscussionRepliesScreen, CourseDiscussionRepliesArgs>("/course_discussion_replies"),
        withFields<CourseVideoPlayerArgs>("/course_video_player",
                                          [](Container &c, const CourseVideoPlayerArgs &a) {
                                              // Of the record, the player receives only its url
                                              // and qualities.
                                              return new CourseVideoPlayerScreen(c, a.url, a.qualities);
                                          }),
        withoutArgument<DownloadsScreen>("/downloads"),
        withFields<CategoryCoursesArgs>("/category_courses",
                                        [](Container &c, const CategoryCoursesArgs &a) {
                                            // Six fields are passed in this order, so the order
                                            // must be kept in step with the screen's constructor
                                            // whenever either side changes.
                                            return new CategoryCoursesScreen(c, a.title, a.universities, a.layoutId,
                                                                             a.categoryId, a.colleges,
                                                                             a.educationStages);
                                        }),
        checkout(),
        withRecord<ManualPaymentScreen, ManualPaymentArgs>("/manual_payment"),
        withRecord<PaymentUnderReviewScreen, PaymentUnderReviewArgs>("/payment_under_review"),
        withText<PaymentWebviewScreen>("/payment_webview"),
        withRecord<PaymentSuccessScreen, PaymentSuccessArgs>("/payment_success"),
        withFields<QuizArgs>(
            "/quiz",
            [](Container &c, const QuizArgs &a) { return new QuizScreen(c, a.assignmentId, a.duration, a.startDate); }),
        withRecord<QuizResultScreen, QuizResultArgs>("/quiz_result"),
        withInteger<ReviewAnswersScreen>("/review_answers"),
        withFields<CourseMeetingWebviewArgs>("/course_meeting_webview",
                                             [](Container &c, const CourseMeetingWebviewArgs &a) {
                                                 // The url comes before the title, the same order the
                                                 // attachment preview below uses.
                                                 return new CourseMeetingWebviewScreen(c, a.url, a.title);
                                             }),
        withFields<CourseAttachmentPreviewArgs>("/course_attachment_preview",
                                                [](Container &c, const CourseAttachmentPreviewArgs &a) {
                                                    return new CourseAttachmentPreviewScreen(c, a.url, a.title);
                                                }),
        withText<DownloadedCourseDetailScreen>("/downloaded_course_detail"),
        withoutArgument<AboutUsScreen>("/about_us"),
        appUpdate(),
    };
}

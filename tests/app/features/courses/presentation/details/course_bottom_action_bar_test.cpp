/*
 * Tests the course details bottom action bar. A table first checks courseActionBarVariant directly
 * for each mix of enrolment, payment and free flags. The screen tests build on the
 * CourseDetailsPageTest fixture, which provides serve, open, the recording router, the navigator,
 * the snack bar and request counts. They click the bar's buttons through sign-in, checkout
 * navigation and free enrolment orders against the fixture server. Each test then checks which
 * variant the bar settles on and which routes, dialogs and requests follow.
 */
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QTest>

#include "core/design_system/app_theme.h"
#include "core/api/widgets/async_state_widget.h"
#include "core/routes/navigator.h"
#include "core/routes/snack_bar_host.h"
#include "core/widgets/app_app_bar.h"
#include "core/widgets/app_buttons.h"
#include "core/widgets/snack_bar_content.h"
#include "features/courses/presentation/details/course_bottom_action_bar.h"
#include "features/courses/presentation/details/course_details_app_bar.h"
#include "features/checkout/presentation/free_payment_notifier.h"
#include "features/courses/presentation/details/course_details_screen.h"
#include "generated/l10n/app_localizations.h"
#include "state/clock.h"
#include "support/api_test_support.h"
#include "support/course_test_support.h"
#include "support/fixture_server.h"
#include "support/navigation_test_support.h"
#include "support/wait_until.h"
#include "course_details_page_fixture.h"

using course_test::json;
using norvelanta::fixture::Reply;
using norvelanta::fixture::Server;
using norvelanta::test::RecordingRouter;
using norvelanta::test::waitUntil;
using Variant = CourseActionBarVariant;

namespace {

// The rows encode one rule. continueLearning needs isEnrolled with a confirmed enrolment.
// paymentUnderReview needs isEnrolled with both enrolment and payment pending. Every other row
// falls to enrollNow when the course is free and buyCourse otherwise, including refunded, expired,
// unknown and absent states.
TEST(CourseActionBarVariant, FollowsTheEnrolmentAndPaymentState)
{
    using E = EnrollmentStatus;
    using P = PaymentStatus;
    struct Case {
        bool enrolled;
        std::optional<E> enrolment;
        std::optional<P> payment;
        bool free;
        Variant shows;
    };
    const Case cases[] = {
        {true, E::confirmed, P::paid, false, Variant::continueLearning},
        {true, E::confirmed, std::nullopt, true, Variant::continueLearning},
        {true, E::pending, P::pending, false, Variant::paymentUnderReview},
        {true, E::pending, P::pending, true, Variant::paymentUnderReview},
        {true, E::pending, P::failed, false, Variant::buyCourse},
        {true, E::pending, std::nullopt, true, Variant::enrollNow},
        {true, E::refunded, P::refunded, false, Variant::buyCourse},
        {true, E::refunding, P::paid, false, Variant::buyCourse},
        {true, E::expired, P::paid, true, Variant::enrollNow},
        {true, E::cancelled, P::pending, false, Variant::buyCourse},
        {true, E::unknown, P::pending, false, Variant::buyCourse},
        {true, std::nullopt, P::pending, false, Variant::buyCourse},
        {false, E::confirmed, P::paid, true, Variant::enrollNow},
        {false, E::pending, P::pending, false, Variant::buyCourse},
        {false, std::nullopt, std::nullopt, false, Variant::buyCourse},
    };
    for (const Case &c : cases) {
        // Prints the enums as ints, with -1 for an absent value, so a failing row can be told
        // apart in the output.
        SCOPED_TRACE(testing::Message() << c.enrolled << " " << (c.enrolment ? int(*c.enrolment) : -1) << " "
                                        << (c.payment ? int(*c.payment) : -1) << " " << c.free);
        // Each row starts from a fresh copy of the same base course and overrides only the four
        // fields under test.
        Course course = *course_test::course();
        course.isEnrolled = c.enrolled;
        course.enrolledStatus = c.enrolment;
        course.paymentStatus = c.payment;
        course.isFree = c.free;
        EXPECT_EQ(courseActionBarVariant(course), c.shows);
    }
}

class CourseBottomActionBarTest : public CourseDetailsPageTest {
protected:
    // Polls until the bar shows the variant; false on timeout, so the ASSERT_TRUE around it fails
    // instead of hanging.
    static bool shows(CourseDetailsScreen *screen, Variant variant)
    {
        return waitUntil([&] { return screen->actionBar()->variant() == variant; });
    }
    // Looks up a named child of the action bar, as an AppButtonBase unless another type is given;
    // null when absent, as the formerPrice check relies on.
    template <class W = AppButtonBase> static W *part(CourseDetailsScreen *screen, const char *name)
    {
        return screen->actionBar()->findChild<W *>(QString::fromLatin1(name));
    }
};

// Both courses keep a price of 300. The former price shows only when instead_of_price is greater:
// 300 equals the price and shows nothing, while 400 shows struck out.
TEST_F(CourseBottomActionBarTest, TheBuySectionShowsThePriceAndAFormerOneOnlyWhenHigher)
{
    serve("c300", [](json &c) { c["instead_of_price"] = 300; });
    serve("c400", [](json &c) { c["instead_of_price"] = 400; });
    CourseDetailsScreen *same = open(QStringLiteral("c300"));
    ASSERT_TRUE(shows(same, Variant::buyCourse));
    EXPECT_EQ(part<QLabel>(same, "price")->text(), QStringLiteral("EGP 300"));
    EXPECT_EQ(part<QLabel>(same, "formerPrice"), nullptr);
    CourseDetailsScreen *higher = open(QStringLiteral("c400"));
    ASSERT_TRUE(shows(higher, Variant::buyCourse));
    EXPECT_EQ(part<QLabel>(higher, "price")->text(), QStringLiteral("EGP 300"));
    QLabel *former = part<QLabel>(higher, "formerPrice");
    ASSERT_NE(former, nullptr);
    EXPECT_EQ(former->text(), QStringLiteral("EGP 400"));
    EXPECT_TRUE(former->font().strikeOut());
    EXPECT_EQ(part(higher, "buyNow")->text(), QStringLiteral("Buy Now"));
}

TEST_F(CourseBottomActionBarTest, BuyNowPassesSignInFirstThenOpensTheCheckoutWithTheCourse)
{
    serve("intro-c", [](json &) {});
    CourseDetailsScreen *screen = open(QStringLiteral("intro-c"));
    ASSERT_TRUE(shows(screen, Variant::buyCourse));

    // Sign-in abandoned: nothing more.
    QTest::mouseClick(part(screen, "buyNow"), Qt::LeftButton);
    // The router gives the sign-in push no result yet, so it counts as abandoned and the checkout
    // is not opened.
    EXPECT_EQ(router().trail(), QStringList{QStringLiteral("push /sign_in")});

    router().pushResults[QStringLiteral("/sign_in")] = true;
    QTest::mouseClick(part(screen, "buyNow"), Qt::LeftButton);
    // The checkout push follows the sign-in result rather than the click itself, hence the wait
    // for the third trail entry.
    ASSERT_TRUE(waitUntil([&] { return router().trail().size() == 3; }));
    ASSERT_EQ(router().trail(),
              (QStringList{"push /sign_in", "push /sign_in", "push /checkout"}));
    const auto pushes = router().pushes();
    // The checkout receives the course as a shared pointer; its slug ties it to this page.
    const auto *course = pushes.back().valueAs<std::shared_ptr<const Course>>();
    ASSERT_NE(course, nullptr);
    EXPECT_EQ((*course)->slug, QStringLiteral("intro-c"));

    // Signed in: straight to the checkout.
    h.session().signIn(QStringLiteral("tok"));
    QTest::mouseClick(part(screen, "buyNow"), Qt::LeftButton);
    // Checked without waiting: once signed in, the click pushes the checkout at once, with no
    // sign-in step.
    EXPECT_EQ(router().trail().size(), 4);
    EXPECT_EQ(router().trail().back(), QStringLiteral("push /checkout"));
}

TEST_F(CourseBottomActionBarTest, EnrollNowShowsTheDialogThenTheMessageAndTheBarFollows)
{
    serve("free-c", [](json &c) {
        c["is_free"] = true;
        c["price"] = 0;
    });
    // A stalled reply holds the order open so the loading dialog can be counted before the result
    // arrives.
    server.reply("POST", "/api/v1/payment/checkout",
                 Reply::stalled(R"({"success":true,"message":"You are now enrolled.","data":null})"));
    CourseDetailsScreen *screen = open(QStringLiteral("free-c"));
    ASSERT_TRUE(shows(screen, Variant::enrollNow));
    EXPECT_EQ(part(screen, "enrollNow")->text(), QStringLiteral("Enroll now"));

    // Signed out and sign-in abandoned: no order.
    QTest::mouseClick(part(screen, "enrollNow"), Qt::LeftButton);
    EXPECT_EQ(requestsTo("/api/v1/payment/checkout"), 0u);

    // Signing in loads the page again.
    h.session().signIn(QStringLiteral("tok"));
    ASSERT_TRUE(waitUntil([&] {
        return requestsTo("/api/v1/courses/show/free-c") == 2 && requestsTo("/api/v1/courses/sections/free-c") == 2 &&
               requestsTo("/api/v1/courses/reviews/free-c") == 2;
    }));
    ASSERT_TRUE(shows(screen, Variant::enrollNow));
    QTest::mouseClick(part(screen, "enrollNow"), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return requestsTo("/api/v1/payment/checkout") == 1; }));
    // The two pages under the dialog are home and the details page opened by the fixture.
    EXPECT_EQ(navigator->pageCount(), 3);  // home, details, the loading dialog
    const auto order = server.requests().back();
    ASSERT_EQ(order.parts.size(), 2u);
    // The order is sent as a two-part body whose second part names the free payment.
    EXPECT_EQ(order.parts[1].content, "free_payment");

    // Re-served before the release so the reload after a successful enrolment returns an owned,
    // confirmed course.
    serve("free-c", [](json &c) {
        c["is_free"] = true;
        c["is_enrolled"] = true;
        c["enrolled_status"] = "confirmed";
        c["payment_status"] = "paid";
    });
    server.releaseStalled();
    ASSERT_TRUE(shows(screen, Variant::continueLearning));
    navigator->finishTransitions();
    // The loading dialog is gone once transitions finish, leaving home and the details page.
    EXPECT_EQ(navigator->pageCount(), 2);
    ASSERT_NE(snackBar(), nullptr);
    EXPECT_EQ(snackBar()->text(), QStringLiteral("You are now enrolled."));
    // All three parts load again.
    EXPECT_EQ(requestsTo("/api/v1/courses/show/free-c"), 3u);
    EXPECT_TRUE(waitUntil([&] {
        return requestsTo("/api/v1/courses/sections/free-c") == 3 && requestsTo("/api/v1/courses/reviews/free-c") == 3;
    }));

    QTest::mouseClick(part(screen, "continueLearning"), Qt::LeftButton);
    ASSERT_FALSE(router().pushes().empty());
    EXPECT_EQ(router().pushes().back().target, QStringLiteral("/course_viewing"));
    // Continue learning passes the slug itself, not the course, to the viewing route.
    EXPECT_EQ(*router().pushes().back().valueAs<QString>(), QStringLiteral("free-c"));
}

TEST_F(CourseBottomActionBarTest, ThroughSignInTheStepIsChosenOnTheCourseAsTheLearnerHasIt)
{
    // theirs edits the course as the signed-in learner sees it. offers is the variant after
    // sign-in, and checkout and order say whether a checkout push or a free order must follow.
    struct Case {
        const char *slug;
        bool free;
        std::function<void(json &)> theirs;
        Variant offers;
        bool checkout;
        bool order;
    };
    const auto owned = [](json &c) {
        c["is_enrolled"] = true;
        c["enrolled_status"] = "confirmed";
        c["payment_status"] = "paid";
    };
    const auto underReview = [](json &c) {
        c["is_enrolled"] = true;
        c["enrolled_status"] = "pending";
        c["payment_status"] = "pending";
    };
    const Case cases[] = {
        {"paid-owned", false, owned, Variant::continueLearning, false, false},
        {"paid-review", false, underReview, Variant::paymentUnderReview, false, false},
        {"paid-new", false, [](json &) {}, Variant::buyCourse, true, false},
        {"free-owned", true, owned, Variant::continueLearning, false, false},
        {"free-new", true, [](json &) {}, Variant::enrollNow, false, true},
    };
    server.reply("POST", "/api/v1/payment/checkout",
                 Reply::json(R"({"success":true,"message":"Enrolled.","data":null})"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.slug);
        // Each case starts signed out, with the server's request log empty, so requestsTo counts
        // only this case.
        h.session().setStateForTest(SessionState{});
        server.clearRequests();
        // Remembers how many pushes came before this case so the count below looks only at the new
        // ones.
        const std::size_t checkouts = router().targets(RecordingRouter::Call::Push).size();
        const bool free = c.free;
        // serveBySession takes the shared edits and the per-learner ones. Per the checks, the
        // signed-out view does not include theirs, so every case first shows enrollNow or
        // buyCourse.
        serveBySession(c.slug, [free](json &j) {
            j["is_free"] = free;
            if (free)
                j["price"] = 0;
        }, c.theirs);
        CourseDetailsScreen *screen = open(QString::fromLatin1(c.slug));
        const Variant signedOut = c.free ? Variant::enrollNow : Variant::buyCourse;
        ASSERT_TRUE(shows(screen, signedOut));
        signInWhenAsked();
        // An order shows as the enrolment loading, at once; its request
        // reaches the server later.
        int orders = 0;
        // Counts each loading state the free payment notifier reaches; an order shows as one
        // loading state.
        const state::Subscription ordering = h.container.listen(
            freePaymentNotifierProvider, [&](const auto *, const auto &value) { orders += value.isLoading() ? 1 : 0; });
        int taken = 0;
        // Counts how often the bar reports the step taken after sign-in; each case must take it
        // exactly once.
        QObject::connect(screen->actionBar(), &CourseBottomActionBar::stepTakenAfterSignIn, screen,
                         [&taken] { ++taken; });
        QTest::mouseClick(part(screen, c.free ? "enrollNow" : "buyNow"), Qt::LeftButton);
        ASSERT_TRUE(shows(screen, c.offers));
        // The step is taken once the course is in again: what it led to
        // is all there is.
        ASSERT_TRUE(waitUntil([&] { return taken > 0; }));
        const std::vector<QString> pushed = router().targets(RecordingRouter::Call::Push);
        // Counts checkout pushes made only during this case, starting from the saved index.
        const auto opened = std::count(pushed.begin() + qsizetype(checkouts), pushed.end(), QStringLiteral("/checkout"));
        EXPECT_EQ(opened, c.checkout ? 1 : 0);
        EXPECT_EQ(orders, c.order ? 1 : 0);
        if (c.order) {
            EXPECT_TRUE(waitUntil([&] { return requestsTo("/api/v1/payment/checkout") == 1; }));
        }
        EXPECT_EQ(requestsTo("/api/v1/payment/checkout"), c.order ? 1u : 0u);
        EXPECT_EQ(taken, 1);
        if (c.checkout) {
            const auto pushes = router().pushes();
            const auto *course = pushes.back().valueAs<std::shared_ptr<const Course>>();
            ASSERT_NE(course, nullptr);
            EXPECT_EQ((*course)->slug, QString::fromLatin1(c.slug));
        }
        // Clears the router's whilePushed entries and settles the navigator so the next case
        // starts from the same pages.
        router().whilePushed.clear();
        navigator->finishTransitions();
    }
}

TEST_F(CourseBottomActionBarTest, AFailedEnrolmentShowsTheServersMessageAndChangesNothing)
{
    serve("free-c", [](json &c) { c["is_free"] = true; });
    // A 422 reply carrying only a message: its text goes to the snack bar in the error color.
    server.reply("POST", "/api/v1/payment/checkout", Reply::json(R"({"message":"Enrolment is closed."})", 422));
    h.session().signIn(QStringLiteral("tok"));
    CourseDetailsScreen *screen = open(QStringLiteral("free-c"));
    ASSERT_TRUE(shows(screen, Variant::enrollNow));
    QTest::mouseClick(part(screen, "enrollNow"), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return snackBar() != nullptr; }));
    EXPECT_EQ(snackBar()->text(), QStringLiteral("Enrolment is closed."));
    EXPECT_EQ(snackBar()->background(), AppTheme::colors().error());
    navigator->finishTransitions();
    // The dialog has closed and no reload followed: one request per part, and the bar keeps
    // enrollNow.
    EXPECT_EQ(navigator->pageCount(), 2);
    EXPECT_EQ(requestsTo("/api/v1/courses/show/free-c"), 1u);
    EXPECT_EQ(requestsTo("/api/v1/courses/sections/free-c"), 1u);
    EXPECT_EQ(requestsTo("/api/v1/courses/reviews/free-c"), 1u);
    EXPECT_EQ(screen->actionBar()->variant(), Variant::enrollNow);
}

TEST_F(CourseBottomActionBarTest, EveryListeningPageHasItsOwnDialogAndAGoneOneReactsToNothing)
{
    for (const char *slug : {"a", "b", "c"})
        serve(slug, [](json &c) { c["is_free"] = true; });
    server.reply("POST", "/api/v1/payment/checkout",
                 Reply::stalled(R"({"success":true,"message":"Enrolled.","data":null})"));
    h.session().signIn(QStringLiteral("tok"));
    CourseDetailsScreen *a = open(QStringLiteral("a"));
    CourseDetailsScreen *b = open(QStringLiteral("b"));
    QPointer<CourseDetailsScreen> c = open(QStringLiteral("c"));
    ASSERT_TRUE(shows(a, Variant::enrollNow) && shows(b, Variant::enrollNow) && shows(c, Variant::enrollNow));
    // Pops c and processes deferred deletes so its screen is gone before the order starts; the
    // QPointer confirms it.
    navigator->pop();
    navigator->finishTransitions();
    flushDeletes();
    ASSERT_TRUE(c.isNull());

    // Started on b; a, below it, sees it too.
    QTest::mouseClick(part(b, "enrollNow"), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return requestsTo("/api/v1/payment/checkout") == 1; }));
    // Five pages: home, a and b, plus one dialog each for a and b, which both listen to the order;
    // the deleted c adds none.
    EXPECT_EQ(navigator->pageCount(), 5);  // home, a, b and one dialog each
    server.releaseStalled();
    ASSERT_TRUE(waitUntil([&] {
        return requestsTo("/api/v1/courses/show/a") == 2 && requestsTo("/api/v1/courses/show/b") == 2;
    }));
    navigator->finishTransitions();
    EXPECT_EQ(navigator->pageCount(), 3);
    // After both dialogs close, b is back on top at index 2, and c, being gone, never reloads.
    EXPECT_EQ(navigator->pageAt(2), b);
    EXPECT_EQ(requestsTo("/api/v1/courses/show/c"), 1u);
}

TEST_F(CourseBottomActionBarTest, BackPopsWhenItCanElseGoesToTheMainTabs)
{
    serve("intro-c", [](json &) {});
    CourseDetailsScreen *screen = open(QStringLiteral("intro-c"));
    ASSERT_TRUE(shows(screen, Variant::buyCourse));
    // The router is not poppable yet, so the back icon goes to the main tabs; once poppable,
    // requestBack pops instead.
    screen->sliverAppBar()->bar()->backIcon()->click();
    router().poppable = true;
    screen->requestBack();
    EXPECT_EQ(router().trail(), (QStringList{"go /main", "pop"}));
}

} // namespace

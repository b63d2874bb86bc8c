/*
 * Runs orders against the demo backend through the app's own CheckoutRepository, then reads course
 * details to see what each order changed. Each test gets its own fixture, so a new server with
 * every demo route registered and a harness built on it. Calls need a session, so a test calls
 * signInAsLearner before ordering, or the backend answers 401. Orders change server state within a
 * test: an enrolled course, or one under review, refuses the same order again. The card gateway is
 * finished by plain HTTP calls to the invoice pages the backend serves.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QNetworkAccessManager>
#include <QTemporaryDir>

#include "demo_backend.h"
#include "features/auth/data/auth_repository.h"
#include "features/checkout/data/checkout_repository.h"
#include "features/courses/data/courses_repository.h"
#include "seed/accounts.h"
#include "seed/catalogue.h"
#include "seed/checkout.h"
#include "support/api_test_support.h"
#include "support/client.h"
#include "support/fixture_server.h"
#include "support/run_task.h"

using api_test::failureOf;
using norvelanta::demo::DemoAccounts;
using norvelanta::demo::DemoCatalogue;
using norvelanta::demo::DemoCheckout;
using norvelanta::fixture::Server;
using norvelanta::test::runTask;

namespace {

// The demo backend's orders, sent by the app's own repository and read by
// its strict readers; the course details show what each order changed.
class DemoCheckoutTest : public ::testing::Test {
protected:
    // Every demo route is registered on this fixture's own server before any test body runs, so
    // each test starts from the seeded data.
    void SetUp() override { norvelanta::demo::registerAllRoutes(server); }

    // Logs in with the seeded learner's credentials through the app's auth repository and hands
    // the returned token to the harness session, so later repository calls carry it.
    void signInAsLearner() {
        LoginParams params{QString::fromLatin1(DemoAccounts::learnerEmail),
                           QString::fromLatin1(DemoAccounts::learnerPassword), std::nullopt, QStringLiteral("dev"),
                           std::nullopt};
        const AuthResponse answer = runTask(h.container.read(authRepositoryProvider)->login(params));
        h.session().signIn(answer.data.token);
    }
    // The repository is read from the harness container on each call, so orders go through the
    // same provider the app uses.
    std::shared_ptr<CheckoutRepository> checkout() { return h.container.read(checkoutRepositoryProvider); }
    // The details as the signed-in learner sees them; isEnrolled, enrolledStatus and paymentStatus
    // on the result are how the tests observe what an order did.
    std::shared_ptr<const Course> details(const char *slug) {
        return runTask(h.container.read(coursesRepositoryProvider)->getCourseDetails(QString::fromLatin1(slug)));
    }
    // The smallest order: a course slug and a payment slug only. Coupon, receipt, method id and
    // wallet number stay unset until a test adds them.
    static CheckoutParams order(const char *slug, PaymentSlug way) {
        CheckoutParams params;
        params.courseSlug = QString::fromLatin1(slug);
        params.paymentSlug = way;
        return params;
    }
    // An order waiting on review or on a later payment leaves the course enrolled, with both
    // enrolment and payment pending; all three must hold.
    static bool underReview(const Course &course) {
        return course.isEnrolled && course.enrolledStatus == EnrollmentStatus::pending &&
               course.paymentStatus == PaymentStatus::pending;
    }

    // The server is declared before h because h is constructed from it, and members are
    // initialised in declaration order.
    Server server;
    api_test::Harness h{server};
    // Scratch directory for the receipt file; QTemporaryDir removes it when the fixture is
    // destroyed.
    QTemporaryDir dir;
};

// No sign-in has happened, so the backend answers 401 whatever the course or payment.
TEST_F(DemoCheckoutTest, AnOrderNeedsASession) {
    EXPECT_EQ(failureOf(checkout()->checkout(order("intro-programming-python", PaymentSlug::freePayment))).code, 401);
}

TEST_F(DemoCheckoutTest, FreeEnrolmentIsForFreeCoursesAndThoseACouponMakesFree) {
    signInAsLearner();
    // A free course with freePayment succeeds with a message and no data, since there is nothing
    // to pay or redirect to.
    const CheckoutResponse enrolled =
        runTask(checkout()->checkout(order("intro-programming-python", PaymentSlug::freePayment)));
    EXPECT_EQ(enrolled.message, QStringLiteral("You are now enrolled in the course."));
    EXPECT_FALSE(enrolled.data.has_value());
    const auto course = details("intro-programming-python");
    EXPECT_TRUE(course->isEnrolled);
    EXPECT_EQ(course->enrolledStatus, EnrollmentStatus::confirmed);
    // The same free order again is refused with 422, because the learner is now enrolled.
    EXPECT_EQ(failureOf(checkout()->checkout(order("intro-programming-python", PaymentSlug::freePayment))).code, 422);

    // freePayment on a paid course fails with 422 and leaves the course unenrolled.
    const Failure paid = failureOf(checkout()->checkout(order("calculus-1", PaymentSlug::freePayment)));
    EXPECT_EQ(paid.code, 422);
    EXPECT_EQ(paid.message, QStringLiteral("This course is not free."));
    EXPECT_FALSE(details("calculus-1")->isEnrolled);
    // A coupon that only discounts still leaves a price, so freePayment stays refused. The free
    // coupon brings the price to zero, and the same order then enrols.
    CheckoutParams withCoupon = order("calculus-1", PaymentSlug::freePayment);
    withCoupon.coupon = QString::fromLatin1(DemoCatalogue::discountCoupon);
    EXPECT_EQ(failureOf(checkout()->checkout(withCoupon)).code, 422);
    withCoupon.coupon = QString::fromLatin1(DemoCatalogue::freeCoupon);
    runTask(checkout()->checkout(withCoupon));
    EXPECT_EQ(details("calculus-1")->enrolledStatus, EnrollmentStatus::confirmed);

    // The harness language changes the language of the backend's error messages; an unknown slug
    // gets its message in Arabic.
    h.language().set(QStringLiteral("ar"));
    EXPECT_EQ(failureOf(checkout()->checkout(order("nowhere", PaymentSlug::freePayment))).message,
              QStringLiteral("الدورة المحددة غير صالحة."));
}

TEST_F(DemoCheckoutTest, AManualTransferNeedsAReceiptAndWaitsForReview) {
    signInAsLearner();
    // A manual transfer with no receipt path is refused with 422.
    EXPECT_EQ(failureOf(checkout()->checkout(order("linear-algebra", PaymentSlug::manualTransfer))).code, 422);
    // Only a file at the path is needed. It is written inside the temporary directory so it goes
    // away with the fixture.
    const QString receipt = dir.filePath(QStringLiteral("receipt.png"));
    QFile file(receipt);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("\x89PNG receipt");
    file.close();
    CheckoutParams params = order("linear-algebra", PaymentSlug::manualTransfer);
    params.receipt = receipt;
    // With a receipt the order is accepted but not confirmed: the course becomes pending, as
    // underReview checks.
    const CheckoutResponse answer = runTask(checkout()->checkout(params));
    EXPECT_FALSE(answer.message.isEmpty());
    EXPECT_TRUE(underReview(*details("linear-algebra")));
    // A course under review is not ordered twice.
    EXPECT_EQ(failureOf(checkout()->checkout(params)).code, 422);
}

TEST_F(DemoCheckoutTest, TheGatewayListsItsMethodsAndAnswersEachItsOwnWay) {
    signInAsLearner();
    // The fawaterak gateway lists exactly three methods, and only the card method has redirect
    // set.
    const PaymentMethodsResponse listed = runTask(checkout()->getPaymentMethods(QStringLiteral("fawaterak")));
    ASSERT_TRUE(listed.data && listed.data->methods);
    ASSERT_EQ(listed.data->methods->size(), 3);
    // A plain network manager without the app's headers fetches each logo URL; each must answer
    // 200 with a body starting with <svg.
    QNetworkAccessManager network;
    for (const PaymentMethodModel &method : *listed.data->methods) {
        SCOPED_TRACE(method.nameEn.toStdString());
        EXPECT_EQ(method.redirect, method.paymentMethodId == DemoCheckout::cardMethod);
        EXPECT_FALSE(method.nameAr.isEmpty());
        const norvelanta::test::Answer logo =
            runTask(norvelanta::test::finish(network.get(QNetworkRequest(QUrl(method.logo)))));
        EXPECT_EQ(logo.status, 200);
        EXPECT_TRUE(logo.body.startsWith("<svg"));
    }
    // A gateway slug the backend does not know gives 422.
    EXPECT_EQ(failureOf(checkout()->getPaymentMethods(QStringLiteral("paypal"))).code, 422);

    // Builds a fawaterak order with the given method id; the other optional fields stay unset.
    const auto online = [](const char *slug, int method) {
        CheckoutParams params = order(slug, PaymentSlug::fawaterak);
        params.paymentMethodId = method;
        return params;
    };
    // The card method answers with a payment URL on the demo server itself and does not enrol yet;
    // enrolment waits for the gateway page.
    const CheckoutResponse card = runTask(checkout()->checkout(online("linear-algebra", DemoCheckout::cardMethod)));
    ASSERT_TRUE(card.data && card.data->paymentUrl);
    EXPECT_TRUE(card.data->paymentUrl->startsWith(QString::fromStdString(server.baseUrl())));
    EXPECT_FALSE(details("linear-algebra")->isEnrolled);

    // The card order left the course unenrolled, so a second order on it is not refused. The
    // reference method gives a fawry block with an 11-character code, no wallet block, and a
    // course under review.
    const CheckoutResponse reference =
        runTask(checkout()->checkout(online("linear-algebra", DemoCheckout::referenceMethod)));
    ASSERT_TRUE(reference.data && reference.data->fawry);
    EXPECT_EQ(reference.data->fawry->fawryCode.size(), 11);
    EXPECT_FALSE(reference.data->wallet.has_value());
    EXPECT_TRUE(underReview(*details("linear-algebra")));

    // The wallet method needs mobileWalletNumber: 422 without it, and a wallet block with no fawry
    // block once it is set.
    CheckoutParams wallet = online("calculus-1", DemoCheckout::walletMethod);
    EXPECT_EQ(failureOf(checkout()->checkout(wallet)).code, 422);
    wallet.mobileWalletNumber = QStringLiteral("01001234567");
    const CheckoutResponse walletAnswer = runTask(checkout()->checkout(wallet));
    ASSERT_TRUE(walletAnswer.data && walletAnswer.data->wallet);
    EXPECT_FALSE(walletAnswer.data->fawry.has_value());
    EXPECT_TRUE(underReview(*details("calculus-1")));

    // Method id 9 on organic-chemistry is refused with 422.
    EXPECT_EQ(failureOf(checkout()->checkout(online("organic-chemistry", 9))).code, 422);
}

// The card's page is opened without the app's headers: the invoice in its
// address names who pays. "Pay" enrols and ends on ".../success", "Cancel"
// on ".../fail"; a settled invoice pays no more.
TEST_F(DemoCheckoutTest, TheGatewaysPageEndsInSuccessOrFailure) {
    // Each pageOf call places a new card order and returns its payment URL. It returns an empty
    // string when the answer has none, so the startsWith assertion below catches a missing URL.
    signInAsLearner();
    QNetworkAccessManager network;
    // Redirect following is turned off so the 302 and its Location header stay visible to the
    // test. POSTs go with an empty form body, as the page's confirm form would send.
    const auto send = [&](const QString &url, bool post) {
        QNetworkRequest request{QUrl(url)};
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/x-www-form-urlencoded"));
        return runTask(norvelanta::test::finish(post ? network.post(request, QByteArray()) : network.get(request)));
    };
    const auto pageOf = [&](const char *slug) {
        CheckoutParams params = order(slug, PaymentSlug::fawaterak);
        params.paymentMethodId = DemoCheckout::cardMethod;
        const CheckoutResponse answer = runTask(checkout()->checkout(params));
        return answer.data && answer.data->paymentUrl ? *answer.data->paymentUrl : QString();
    };
    const QString base = QString::fromStdString(server.baseUrl());

    const QString paid = pageOf("linear-algebra");
    ASSERT_TRUE(paid.startsWith(base + QStringLiteral("/pay/invoice/")));
    // The invoice id is the last path segment: for base/pay/invoice/X, section(-1) gives X.
    const QString invoice = paid.section(QLatin1Char('/'), -1);
    const norvelanta::test::Answer shown = send(paid, false);
    EXPECT_EQ(shown.status, 200);
    // The page's form posts to the relative /pay/confirm/<invoice>, so the test builds the full
    // URL itself from base.
    EXPECT_TRUE(shown.body.contains("action=\"/pay/confirm/" + invoice.toUtf8() + "\""));
    // Confirming redirects to /pay/success/<invoice> and enrols the course as confirmed.
    const norvelanta::test::Answer pay = send(base + QStringLiteral("/pay/confirm/") + invoice, true);
    EXPECT_EQ(pay.status, 302);
    EXPECT_EQ(pay.header("Location"), (base + QStringLiteral("/pay/success/") + invoice).toUtf8());
    const auto course = details("linear-algebra");
    EXPECT_TRUE(course->isEnrolled && course->enrolledStatus == EnrollmentStatus::confirmed);
    // Settled: paying again leads to the failure page and changes nothing.
    EXPECT_EQ(send(base + QStringLiteral("/pay/confirm/") + invoice, true).header("Location"),
              (base + QStringLiteral("/pay/fail/") + invoice).toUtf8());

    // A second course gets its own invoice. A GET on /pay/cancel redirects to /pay/fail and leaves
    // that course unenrolled.
    const QString cancelled = pageOf("calculus-1");
    const QString other = cancelled.section(QLatin1Char('/'), -1);
    const norvelanta::test::Answer cancel = send(base + QStringLiteral("/pay/cancel/") + other, false);
    EXPECT_EQ(cancel.status, 302);
    EXPECT_EQ(cancel.header("Location"), (base + QStringLiteral("/pay/fail/") + other).toUtf8());
    EXPECT_FALSE(details("calculus-1")->isEnrolled);
}

} // namespace

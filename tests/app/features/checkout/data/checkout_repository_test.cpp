/*
 * Tests the checkout repository against a fixture server. It covers the multipart form each kind
 * of order sends, the JSON form of the parameters, how failures arrive with their codes, and the
 * parsing of a gateway's payment methods. The harness is signed in so requests carry a bearer
 * token. Each case clears the server's recorded requests, runs the repository's task with runTask
 * or failureOf, and compares the single recorded request part by part.
 */
#include <optional>
#include <string>
#include <vector>

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "features/checkout/data/checkout_repository.h"
#include "support/api_test_support.h"
#include "support/fixture_server.h"
#include "support/run_task.h"

using norvelanta::fixture::Reply;
using norvelanta::fixture::Server;
using norvelanta::test::runTask;
using Json = nlohmann::ordered_json;

namespace {

const std::string kCheckout = "/api/v1/payment/checkout";

// A write failure is recorded as a test failure but the path is still returned, so the test goes
// on and fails at its checks.
QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        ADD_FAILURE() << "cannot write " << name.toStdString();
    return path;
}

// Base order: course "intro-c" with the given payment slug and no coupon, receipt or method set.
CheckoutParams order(PaymentSlug slug)
{
    CheckoutParams params;
    params.courseSlug = QStringLiteral("intro-c");
    params.paymentSlug = slug;
    return params;
}

// One expected part of the multipart body, compared in the order it was sent.
struct SentPart {
    std::string name;
    std::string content;
    std::string filename = {};     // empty for a text part
    std::string contentType = {};  // checked for file parts only
};

class CheckoutRepositoryTest : public ::testing::Test {
protected:
    // Signing in gives every request the "Bearer tok-1" authorization header checked below.
    CheckoutRepositoryTest() { h.session().signIn(QStringLiteral("tok-1")); }

    std::shared_ptr<CheckoutRepository> repository() { return h.container.read(checkoutRepositoryProvider); }

    Server server;
    api_test::Harness h{server};
    QTemporaryDir dir;
};

TEST_F(CheckoutRepositoryTest, TheOrderLeavesAsAFormOfTextPartsThenTheReceipt)
{
    server.reply("POST", kCheckout, Reply::json(R"({"success":true,"message":"Enrolled.","data":null})"));
    // These bytes must come back unchanged as the content of the receipt part.
    const QByteArray picture("\x89PNG\r\n\x1a\n receipt", 17);
    const QString png = writeFile(dir, QStringLiteral("receipt.png"), picture);
    // An extension with no known type is expected to be sent as application/octet-stream.
    const QString odd = writeFile(dir, QStringLiteral("scan.qqzz"), QByteArray("scan"));
    // The name holds a quote, a newline and a carriage return. The expected filename
    // percent-encodes them as %22, %0A and %0D, so the part's header stays on one line.
    const QString awkward = writeFile(dir, QStringLiteral("my \"receipt\"\nscan\r.jpg"), QByteArray("jpeg"));

    // Copies the parameters, applies the change to the copy and returns it, so each case starts
    // from a fresh order.
    const auto with = [](CheckoutParams params, auto change) {
        change(params);
        return params;
    };
    struct Case {
        const char *what;
        CheckoutParams params;
        std::vector<SentPart> parts;
    };
    // Text parts come first: course_slug and payment_slug, then coupon, then the method fields,
    // with the receipt file last. A coupon set to an empty string is still sent, and
    // payment_method_id travels as text.
    const Case cases[] = {
        {"free from the details", order(PaymentSlug::freePayment),
         {{"course_slug", "intro-c"}, {"payment_slug", "free_payment"}}},
        {"free with a coupon",
         with(order(PaymentSlug::freePayment), [](CheckoutParams &p) { p.coupon = QStringLiteral("FREE100"); }),
         {{"course_slug", "intro-c"}, {"payment_slug", "free_payment"}, {"coupon", "FREE100"}}},
        {"an empty coupon is still sent",
         with(order(PaymentSlug::freePayment), [](CheckoutParams &p) { p.coupon = QString(); }),
         {{"course_slug", "intro-c"}, {"payment_slug", "free_payment"}, {"coupon", ""}}},
        {"manual transfer",
         with(order(PaymentSlug::manualTransfer), [&](CheckoutParams &p) { p.receipt = png; }),
         {{"course_slug", "intro-c"},
          {"payment_slug", "manual_transfer"},
          {"receipt", picture.toStdString(), "receipt.png", "image/png"}}},
        {"manual transfer with a coupon, the file last",
         with(order(PaymentSlug::manualTransfer),
              [&](CheckoutParams &p) {
                  p.receipt = png;
                  p.coupon = QStringLiteral("SAVE20");
              }),
         {{"course_slug", "intro-c"},
          {"payment_slug", "manual_transfer"},
          {"coupon", "SAVE20"},
          {"receipt", picture.toStdString(), "receipt.png", "image/png"}}},
        {"an extension nobody knows",
         with(order(PaymentSlug::manualTransfer), [&](CheckoutParams &p) { p.receipt = odd; }),
         {{"course_slug", "intro-c"},
          {"payment_slug", "manual_transfer"},
          {"receipt", "scan", "scan.qqzz", "application/octet-stream"}}},
        {"a quote and line breaks stay inside one part",
         with(order(PaymentSlug::manualTransfer), [&](CheckoutParams &p) { p.receipt = awkward; }),
         {{"course_slug", "intro-c"},
          {"payment_slug", "manual_transfer"},
          {"receipt", "jpeg", "my %22receipt%22%0Ascan%0D.jpg", "image/jpeg"}}},
        {"online, a method without a wallet",
         with(order(PaymentSlug::fawaterak), [](CheckoutParams &p) { p.paymentMethodId = 2; }),
         {{"course_slug", "intro-c"}, {"payment_slug", "fawaterak"}, {"payment_method_id", "2"}}},
        {"online, the wallet method",
         with(order(PaymentSlug::fawaterak),
              [](CheckoutParams &p) {
                  p.coupon = QStringLiteral("SAVE20");
                  p.paymentMethodId = 4;
                  p.mobileWalletNumber = QStringLiteral("01001234567");
              }),
         {{"course_slug", "intro-c"},
          {"payment_slug", "fawaterak"},
          {"coupon", "SAVE20"},
          {"payment_method_id", "4"},
          {"mobile_wallet_number", "01001234567"}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        server.clearRequests();
        // runTask waits for the task to finish and returns its result.
        const CheckoutResponse answer = runTask(repository()->checkout(c.params));
        EXPECT_EQ(answer.message, QStringLiteral("Enrolled."));
        // The reply's "data" is null, so the parsed response carries no data.
        EXPECT_FALSE(answer.data.has_value());

        ASSERT_EQ(server.requestCount(), 1u);
        const auto request = *server.lastRequest();
        EXPECT_EQ(request.method, "POST");
        EXPECT_EQ(request.path, kCheckout);
        EXPECT_EQ(request.header("authorization").value_or(""), "Bearer tok-1");
        // rfind with start position 0 returns 0 only when the header begins with this prefix.
        EXPECT_EQ(request.header("content-type").value_or("").rfind("multipart/form-data; boundary=", 0), 0u);
        // An ASSERT here stops the case before the loop indexes past the shorter list.
        ASSERT_EQ(request.parts.size(), c.parts.size());
        for (std::size_t i = 0; i < c.parts.size(); ++i) {
            SCOPED_TRACE(c.parts[i].name);
            EXPECT_EQ(request.parts[i].name, c.parts[i].name);
            EXPECT_EQ(request.parts[i].content, c.parts[i].content);
            EXPECT_EQ(request.parts[i].filename, c.parts[i].filename);
            // Text parts have an empty filename and no content type to check.
            if (!c.parts[i].filename.empty()) {
                EXPECT_EQ(request.parts[i].contentType, c.parts[i].contentType);
            }
        }
    }
}

// toJson writes only the fields that were set, in a fixed order. It names the receipt by its path,
// keeps a coupon set to an empty string as "", and writes payment_method_id as a number.
TEST_F(CheckoutRepositoryTest, TheJsonFormLeavesAbsentFieldsOutAndNamesTheReceiptByItsPath)
{
    CheckoutParams manual = order(PaymentSlug::manualTransfer);
    manual.receipt = QStringLiteral("/tmp/r.png");
    manual.coupon = QString();
    EXPECT_EQ(manual.toJson().dump(),
              R"({"course_slug":"intro-c","payment_slug":"manual_transfer","receipt":"/tmp/r.png","coupon":""})");
    CheckoutParams online = order(PaymentSlug::fawaterak);
    online.paymentMethodId = 4;
    online.mobileWalletNumber = QStringLiteral("0100");
    EXPECT_EQ(online.toJson().dump(),
              R"({"course_slug":"intro-c","payment_slug":"fawaterak","payment_method_id":4,"mobile_wallet_number":"0100"})");
}

TEST_F(CheckoutRepositoryTest, FailuresLeaveAsErrorHandlerWithTheirCode)
{
    const QString gone = writeFile(dir, QStringLiteral("picked.png"), QByteArray("bytes"));
    // The file is removed after being written, leaving a path to a receipt that no longer exists.
    ASSERT_TRUE(QFile::remove(gone));

    struct Case {
        const char *what;
        std::optional<Reply> reply;  // none: nothing may reach the server
        std::optional<QString> receipt;
        int code;
        QString message;  // empty: not checked
    };
    // A refusal keeps the server's status and message. A deleted receipt, a missing success flag,
    // a non-text message, a Fawry reference without its expiry, and a body that is not JSON all
    // end as -7.
    const Case cases[] = {
        {"a receipt deleted after it was picked", std::nullopt, gone, -7, {}},
        {"refused", Reply::json(R"({"message":"This course is not free."})", 422), std::nullopt, 422,
         QStringLiteral("This course is not free.")},
        {"no success flag", Reply::json(R"({"message":"Enrolled."})"), std::nullopt, -7, {}},
        {"a message that is not text", Reply::json(R"({"success":true,"message":3})"), std::nullopt, -7, {}},
        {"a reference without its expiry",
         Reply::json(R"({"success":true,"message":"ok","data":{"fawry":{"fawryCode":"981"}}})"), std::nullopt, -7, {}},
        {"not JSON", Reply::text("<html>oops</html>"), std::nullopt, -7, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        server.clearRequests();
        // The deleted-receipt case registers no reply, since it must fail before anything is sent.
        if (c.reply)
            server.reply("POST", kCheckout, *c.reply);
        // A receipt makes the order a manual transfer; otherwise it is free.
        CheckoutParams params = order(c.receipt ? PaymentSlug::manualTransfer : PaymentSlug::freePayment);
        params.receipt = c.receipt;
        const Failure failure = api_test::failureOf(repository()->checkout(params));
        EXPECT_EQ(failure.code, c.code);
        if (!c.message.isEmpty()) {
            EXPECT_EQ(failure.message, c.message);
        }
        // Exactly one request for cases with a reply, and none when reading the receipt fails.
        EXPECT_EQ(server.requestCount(), c.reply ? 1u : 0u);
    }
}

TEST_F(CheckoutRepositoryTest, ThePaymentMethodsOfTheGateway)
{
    server.reply("GET", "/api/v1/payment/checkout/payment-methods",
                 Reply::json(Json{{"data",
                                   {{"gateway", "fawaterak"},
                                    {"methods",
                                     Json::array({{{"payment_method_id", 2.0},
                                                   {"name_en", "Card"},
                                                   {"name_ar", "بطاقة"},
                                                   {"redirect", true},
                                                   {"logo", "https://cdn.example/m/2.png"}}})}}}}
                                 .dump()));
    const PaymentMethodsResponse answer = runTask(repository()->getPaymentMethods(QStringLiteral("fawaterak")));
    const auto request = *server.lastRequest();
    EXPECT_EQ(request.method, "GET");
    // The gateway asked for travels as the payment_slug query parameter.
    EXPECT_EQ(request.query, "payment_slug=fawaterak");
    ASSERT_TRUE(answer.data && answer.data->methods);
    ASSERT_EQ(answer.data->methods->size(), 1);
    const PaymentMethodModel &card = answer.data->methods->first();
    EXPECT_EQ(card.paymentMethodId, 2);
    EXPECT_EQ(card.nameAr, QStringLiteral("بطاقة"));
    EXPECT_TRUE(card.redirect);

    // A reply naming "paypal" with an empty method list, given to a request for "fawaterak", ends
    // as -7.
    server.reply("GET", "/api/v1/payment/checkout/payment-methods",
                 Reply::json(R"({"data":{"gateway":"paypal","methods":[]}})"));
    EXPECT_EQ(api_test::failureOf(repository()->getPaymentMethods(QStringLiteral("fawaterak"))).code, -7);
    // A 503 reply keeps its status as the failure code and its message as the failure message.
    server.reply("GET", "/api/v1/payment/checkout/payment-methods", Reply::json(R"({"message":"Down."})", 503));
    const Failure down = api_test::failureOf(repository()->getPaymentMethods(QStringLiteral("fawaterak")));
    EXPECT_EQ(down.code, 503);
    EXPECT_EQ(down.message, QStringLiteral("Down."));
}

} // namespace

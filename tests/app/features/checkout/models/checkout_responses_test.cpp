/*
 * Checks how CheckoutResponse and PaymentMethodsResponse read parsed JSON bodies. Each table case
 * is parsed as ordered_json and handed to the type's fromJson. The result is then either checked
 * field by field or expected to throw JsonReadError. The accepted cases fix which keys may be
 * missing or null. The refused ones fix which wrong types or half-filled objects must fail rather
 * than read as empty.
 */
#include <functional>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/models/json_read.h"
#include "features/checkout/models/checkout_responses.h"

using Json = nlohmann::ordered_json;

namespace {

TEST(CheckoutResponse, ReadsWhatTheOrderBroughtBack)
{
    // Each case pairs a label, a raw body and a check run on what fromJson returns, so one loop
    // serves bodies whose results differ in shape.
    struct Case {
        const char *what;
        const char *body;
        std::function<void(const CheckoutResponse &)> check;
    };
    const Case cases[] = {
        {"null data", R"({"success":true,"message":"Enrolled.","data":null})",
         [](const CheckoutResponse &r) {
             EXPECT_EQ(r.message, QStringLiteral("Enrolled."));
             EXPECT_FALSE(r.data.has_value());
         }},
        {"no data key", R"({"success":false,"message":"Pending."})",
         [](const CheckoutResponse &r) { EXPECT_FALSE(r.data.has_value()); }},
        {"a page to pay in", R"({"success":true,"message":"m","data":{"status":"pending","payment_url":"https://pay.example/i/9"}})",
         [](const CheckoutResponse &r) {
             ASSERT_TRUE(r.data.has_value());
             EXPECT_EQ(r.data->paymentUrl, QStringLiteral("https://pay.example/i/9"));
             // A payment page alone leaves both the fawry and the wallet objects absent.
             EXPECT_FALSE(r.data->fawry || r.data->wallet);
         }},
        {"a reference, its expiry as received, and a wallet read from 3.0",
         R"({"success":true,"message":"m","data":{"fawry":{"fawryCode":"9817 2231","expireDate":"tomorrow, 5 pm"},"wallet":{"meezaReference":3.0,"meezaQrCode":"qr"}}})",
         [](const CheckoutResponse &r) {
             // The expiry is kept as the text received, and the number 3.0 is accepted where an
             // integer reference is read, comparing equal to 3.
             ASSERT_TRUE(r.data && r.data->fawry && r.data->wallet);
             EXPECT_EQ(r.data->fawry->fawryCode, QStringLiteral("9817 2231"));
             EXPECT_EQ(r.data->fawry->expireDate, QStringLiteral("tomorrow, 5 pm"));
             EXPECT_EQ(r.data->wallet->meezaReference, 3);
             EXPECT_FALSE(r.data->paymentUrl.has_value());
         }},
        {"null reference and wallet", R"({"success":true,"message":"m","data":{"fawry":null,"wallet":null}})",
         [](const CheckoutResponse &r) {
             ASSERT_TRUE(r.data.has_value());
             EXPECT_FALSE(r.data->fawry || r.data->wallet);
         }},
    };
    for (const Case &c : cases) {
        // SCOPED_TRACE labels any failure with its case, since every case runs through the
        // assertions of one loop.
        SCOPED_TRACE(c.what);
        c.check(CheckoutResponse::fromJson(Json::parse(c.body)));
    }
}

TEST(CheckoutResponse, RefusesAnAnswerThatDoesNotRead)
{
    // Each body breaks one rule: success missing or a string, message missing or null, data an
    // array, a non-string payment_url, a fawry object lacking one of its two fields, a wallet
    // reference given as a string, a wallet lacking its QR code, and a top-level array.
    const char *bodies[] = {
        R"({"message":"m"})",
        R"({"success":"true","message":"m"})",
        R"({"success":true})",
        R"({"success":true,"message":null})",
        R"({"success":true,"message":"m","data":[]})",
        R"({"success":true,"message":"m","data":{"payment_url":5}})",
        R"({"success":true,"message":"m","data":{"fawry":{"expireDate":"x"}}})",
        R"({"success":true,"message":"m","data":{"fawry":{"fawryCode":"1"}}})",
        R"({"success":true,"message":"m","data":{"wallet":{"meezaReference":"12","meezaQrCode":"q"}}})",
        R"({"success":true,"message":"m","data":{"wallet":{"meezaReference":12}}})",
        R"([])",
    };
    for (const char *body : bodies) {
        SCOPED_TRACE(body);
        EXPECT_THROW(CheckoutResponse::fromJson(Json::parse(body)), JsonReadError);
    }
}

TEST(PaymentMethodsResponse, ReadsTheGatewaysMethodsAndRefusesAnotherGateway)
{
    // One method object reused by several cases; its id 3.0 must read as the integer 3 and its
    // redirect as false.
    const Json method = {{"payment_method_id", 3.0}, {"name_en", "Wallet"}, {"name_ar", "محفظة"},
                         {"redirect", false},        {"logo", "https://cdn.example/m/3.png"}};
    struct Case {
        const char *what;
        Json body;
        int methods;  // -1: no list
    };
    const Case cases[] = {
        {"the gateway named", {{"data", {{"gateway", "fawaterak"}, {"methods", Json::array({method})}}}}, 1},
        {"no gateway", {{"data", {{"methods", Json::array({method, method})}}}}, 2},
        {"another known slug", {{"data", {{"gateway", "manual_transfer"}, {"methods", Json::array()}}}}, 0},
        {"no methods", {{"data", {{"gateway", "fawaterak"}}}}, -1},
        {"null data", {{"data", nullptr}}, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const PaymentMethodsResponse r = PaymentMethodsResponse::fromJson(c.body);
        // A count exists only when both data and its methods are present; otherwise the loop
        // compares -1.
        const bool listed = r.data && r.data->methods;
        EXPECT_EQ(listed ? int(r.data->methods->size()) : -1, c.methods);
        if (listed && c.methods > 0) {
            EXPECT_EQ(r.data->methods->first().paymentMethodId, 3);
            EXPECT_FALSE(r.data->methods->first().redirect);
        }
    }

    // A copy without redirect shows that field is required, not defaulted.
    Json noRedirect = method;
    noRedirect.erase("redirect");
    // Refused: a gateway slug the reader does not accept, a gateway that is not a string, a method
    // lacking redirect, and methods given as an object instead of an array.
    const Json refused[] = {
        {{"data", {{"gateway", "paymob"}, {"methods", Json::array({method})}}}},
        {{"data", {{"gateway", 1}}}},
        {{"data", {{"methods", Json::array({noRedirect})}}}},
        {{"data", {{"methods", Json::object()}}}},
    };
    for (const Json &body : refused) {
        SCOPED_TRACE(body.dump());
        EXPECT_THROW(PaymentMethodsResponse::fromJson(body), JsonReadError);
    }
}

} // namespace

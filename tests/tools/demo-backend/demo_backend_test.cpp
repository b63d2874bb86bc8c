/*
 * Checks the demo backend's routes over a loopback fixture server through QNetworkAccessManager.
 * The site-setting payload must be a single "data" object with a fixed key order and per-key JSON
 * types. Unknown paths must answer 404, and the "lang" request header must switch the language of
 * page text and error messages. Each test registers every route on its own server and reads
 * replies with runTask(finish(...)).
 */
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "demo_backend.h"
#include "support/client.h"
#include "support/fixture_server.h"
#include "support/qt_fixture.h"
#include "support/run_task.h"

using norvelanta::test::finish;
using norvelanta::test::runTask;

namespace {

TEST(DemoBackend, SiteSettingHasTheExpectedShapeAndKeyOrder)
{
    norvelanta::fixture::Server server;
    norvelanta::demo::registerAllRoutes(server);

    QNetworkAccessManager nam;
    const auto answer = runTask(finish(
        nam.get(QNetworkRequest(norvelanta::test::serverUrl(server, "/api/v1/site-setting")))));
    ASSERT_EQ(answer.status, 200);
    EXPECT_EQ(answer.contentType, "application/json");

    // ordered_json keeps keys in the order the server wrote them, which the key-order comparison
    // below depends on; a plain json would sort them.
    const auto body = nlohmann::ordered_json::parse(answer.body.toStdString());
    ASSERT_TRUE(body.is_object());
    // The top level must hold "data" and nothing else.
    ASSERT_EQ(body.size(), 1u);
    const auto &data = body.at("data");

    const std::vector<std::string> expected{
        "name", "logo_white", "logo_black", "favicon", "payment_transaction_details", "tax_percentage",
        "color_primary", "color_secondary", "color_accent", "description", "about_us", "shipping_returns",
        "privacy_policy", "terms_and_conditions", "refund_policy", "shipping_policy", "address", "phone",
        "email", "maintenance_mode"};
    std::vector<std::string> keys;
    for (const auto &item : data.items())
        keys.push_back(item.key());
    EXPECT_EQ(keys, expected);

    // payment_transaction_details needs exactly two entries with string titles, tax_percentage a
    // number, maintenance_mode a boolean, and every other key a string.
    for (const auto &item : data.items()) {
        if (item.key() == "payment_transaction_details") {
            ASSERT_TRUE(item.value().is_array());
            ASSERT_EQ(item.value().size(), 2u);
            for (const auto &detail : item.value())
                EXPECT_TRUE(detail.at("title").is_string());
            // One to copy, one published without a value.
            EXPECT_TRUE(item.value()[0].at("value").is_string());
            EXPECT_FALSE(item.value()[1].contains("value"));
        } else if (item.key() == "tax_percentage") {
            EXPECT_TRUE(item.value().is_number()) << item.key();
        } else if (item.key() == "maintenance_mode") {
            EXPECT_TRUE(item.value().is_boolean()) << item.key();
        } else {
            EXPECT_TRUE(item.value().is_string()) << item.key();
        }
    }
    EXPECT_EQ(data.at("name"), "Norvelanta");
    // about_us is HTML, so it must contain a paragraph tag.
    EXPECT_NE(data.at("about_us").get<std::string>().find("<p>"), std::string::npos);

    EXPECT_EQ(runTask(finish(nam.get(QNetworkRequest(norvelanta::test::serverUrl(server, "/api/v1/none")))))
                  .status,
              404);
}

TEST(DemoBackend, AnswersInTheRequestsLanguage)
{
    norvelanta::fixture::Server server;
    norvelanta::demo::registerAllRoutes(server);
    QNetworkAccessManager nam;
    // Sends a GET with an optional "lang" header and returns the status with the parsed body.
    // Every reply here, including 404 and 401, must be JSON, or parse throws and the test fails.
    const auto get = [&](const char *path, const char *language) {
        QNetworkRequest request(norvelanta::test::serverUrl(server, path));
        if (language != nullptr) request.setRawHeader("lang", language);
        const auto answer = runTask(finish(nam.get(request)));
        return std::pair{answer.status, nlohmann::ordered_json::parse(answer.body.toStdString())};
    };
    struct Row {
        const char *language; // the "lang" header; null: none sent
        const char *aboutStart;
        const char *noRoute;
        const char *signedOut;
    };
    // The row without a header expects the same English texts as "en", so English is what the
    // server answers when no language is asked for.
    const Row rows[] = {
        {nullptr, "<h2>About Norvelanta</h2>", "demo-backend: no route for GET /api/v1/none", "Unauthenticated."},
        {"en", "<h2>About Norvelanta</h2>", "demo-backend: no route for GET /api/v1/none", "Unauthenticated."},
        {"ar", "<h2>عن نورفيلانتا</h2>", "الخادم التجريبي: لا يوجد مسار لـ GET /api/v1/none",
         "غير مصرح لك. سجّل الدخول أولاً."},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.language ? row.language : "none");
        const auto [status, settings] = get("/api/v1/site-setting", row.language);
        ASSERT_EQ(status, 200);
        EXPECT_TRUE(settings.at("data").at("about_us").get<std::string>().starts_with(row.aboutStart));
        // Each row expects a single "message" key in the 404 body, in the row's language.
        EXPECT_EQ(get("/api/v1/none", row.language), (std::pair{404, nlohmann::ordered_json{{"message", row.noRoute}}}));
        // No Authorization header is sent, so the expected answer is the localized 401.
        EXPECT_EQ(get("/api/v1/notifications", row.language),
                  (std::pair{401, nlohmann::ordered_json{{"message", row.signedOut}}}));
    }
}

}  // namespace

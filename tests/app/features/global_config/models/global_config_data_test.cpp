#include <gtest/gtest.h>

#include <functional>

#include <QTest>

#include "core/api/error_handler.h"
#include "core/models/json_read.h"
#include "features/global_config/models/global_config_data.h"
#include "features/global_config/presentation/providers/global_config_notifier.h"
#include "global_config_test_support.h"
#include "seed/site_settings.h"
#include "support/run_task.h"

using json = nlohmann::ordered_json;
namespace fixture = norvelanta::fixture;

namespace {

TEST(GlobalConfigData, ReadsTheFourKeptKeysAndChecksEveryRequiredOne) {
    struct Row {
        const char *name;
        std::function<void(json &)> change;
        bool reads;
        bool maintenance = false;
    };
    const Row rows[] = {
        {"as seeded", [](json &) {}, true},
        {"maintenance on", [](json &d) { d["maintenance_mode"] = true; }, true, true},
        {"maintenance null", [](json &d) { d["maintenance_mode"] = nullptr; }, true},
        {"maintenance absent", [](json &d) { d.erase("maintenance_mode"); }, true},
        {"maintenance as text", [](json &d) { d["maintenance_mode"] = "true"; }, false},
        {"no email", [](json &d) { d.erase("email"); }, false},
        {"no name", [](json &d) { d.erase("name"); }, false},
        {"phone null", [](json &d) { d["phone"] = nullptr; }, false},
        {"tax as text", [](json &d) { d["tax_percentage"] = "14"; }, false},
        {"tax fractional", [](json &d) { d["tax_percentage"] = 14.5; }, true},
        {"details not a list", [](json &d) { d["payment_transaction_details"] = json::object(); }, false},
        {"detail not an object", [](json &d) { d["payment_transaction_details"] = json::array({"x"}); }, false},
        {"detail title a number", [](json &d) { d["payment_transaction_details"][0]["title"] = 1; }, false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        json data = norvelanta::demo::siteSettings();
        row.change(data);
        if (!row.reads) {
            EXPECT_THROW(GlobalConfigResponse::fromJson(json{{"data", data}}), JsonReadError);
            continue;
        }
        const GlobalConfigData read = GlobalConfigResponse::fromJson(json{{"data", data}}).data;
        EXPECT_EQ(read.maintenanceMode, row.maintenance);
        EXPECT_EQ(read.phone.toStdString(), data["phone"].get<std::string>());
        EXPECT_EQ(read.aboutUs.toStdString(), data["about_us"].get<std::string>());
        ASSERT_EQ(read.paymentTransactionDetails.size(), qsizetype(data["payment_transaction_details"].size()));
        EXPECT_EQ(read.paymentTransactionDetails[1].title->toStdString(),
                  data["payment_transaction_details"][1]["title"].get<std::string>());
    }
}

TEST(GlobalConfigData, ADetailWithNeitherKeyIsKeptEmptyAndDataMustBeAnObject) {
    json data = norvelanta::demo::siteSettings();
    data["payment_transaction_details"] = json::array({json::object(), {{"title", "T"}}});
    const auto details = GlobalConfigData::fromJson(data).paymentTransactionDetails;
    ASSERT_EQ(details.size(), 2);
    EXPECT_EQ(details[0], PaymentTransactionDetail{});
    EXPECT_EQ(details[1].title, QStringLiteral("T"));
    EXPECT_FALSE(details[1].value.has_value());

    for (const json &body : {json::object(), json{{"data", nullptr}}, json{{"data", json::array()}}, json::array()})
        EXPECT_THROW(GlobalConfigResponse::fromJson(body), JsonReadError) << body.dump();
}

// The notifier's outcome for each answer of GET /api/v1/site-setting.
TEST(GlobalConfigNotifier, FetchesOnceAndEndsInDataOrTheErrorHandler) {
    json missingEmail = norvelanta::demo::siteSettings();
    missingEmail.erase("email");
    struct Row {
        const char *name;
        fixture::Reply reply;
        std::optional<int> errorCode; // none: data
    };
    const Row rows[] = {
        {"seeded", fixture::Reply::json(json{{"data", norvelanta::demo::siteSettings(true)}}.dump()), std::nullopt},
        {"no email", fixture::Reply::json(json{{"data", missingEmail}}.dump()), -7},
        {"no data", fixture::Reply::json(R"({"message":"ok"})"), -7},
        {"server error", fixture::Reply::json(R"({"message":"down"})", 500), 500},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        fixture::Server server;
        server.reply("GET", "/api/v1/site-setting", row.reply);
        gc_test::Harness h(server);
        std::vector<state::AsyncValue<GlobalConfigResponse>> seen;
        auto watch = h.container.listen(
            globalConfigNotifierProvider,
            [&seen](const state::AsyncValue<GlobalConfigResponse> *, const state::AsyncValue<GlobalConfigResponse> &v) {
                seen.push_back(v);
            },
            true);
        ASSERT_FALSE(seen.empty());
        EXPECT_TRUE(seen.front().isLoading());
        ASSERT_TRUE(QTest::qWaitFor([&] { return !seen.back().isLoading(); }, 5000));
        const auto &last = seen.back();
        if (row.errorCode) {
            ASSERT_TRUE(last.isError());
            const auto handler = last.errorAs<ErrorHandler>();
            ASSERT_TRUE(handler.has_value());
            EXPECT_EQ(handler->failure().code, *row.errorCode);
        } else {
            ASSERT_TRUE(last.isData());
            EXPECT_TRUE(last.value().data.maintenanceMode);
        }
        EXPECT_EQ(server.requestCount(), 1u);
        EXPECT_EQ(server.lastRequest()->method, "GET");
        EXPECT_TRUE(server.lastRequest()->query.empty());
    }
}

} // namespace

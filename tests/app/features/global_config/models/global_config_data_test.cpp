/*
 * Table-driven tests of reading the site settings record. Each row edits the seeded settings, then
 * `GlobalConfigResponse::fromJson` either reads the maintenance flag, phone, about text and
 * payment details, or throws `JsonReadError`. A second test covers a payment detail missing a key,
 * and bodies whose `data` is absent or not an object.
 */
#include <gtest/gtest.h>

#include <functional>

#include "core/models/json_read.h"
#include "features/global_config/models/global_config_data.h"
#include "seed/site_settings.h"

using json = nlohmann::ordered_json;

namespace {

TEST(GlobalConfigData, ReadsTheFourKeptKeysAndChecksEveryRequiredOne) {
    // One case: `change` edits the seeded data, `reads` says whether reading succeeds, and
    // `maintenance` is the flag expected after a successful read.
    struct Row {
        const char *name;
        std::function<void(json &)> change;
        bool reads;
        // Defaults to false, so only the "maintenance on" row expects the flag set.
        bool maintenance = false;
    };
    // The rows show the rules. A null or absent maintenance flag reads as false, but the text
    // "true" is refused. The tax must be a number, and a fractional one is accepted. A required
    // key that is missing or null, or a details entry of the wrong shape, throws.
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
        // A fresh copy for each row, so one row's edit never leaks into the next.
        json data = norvelanta::demo::siteSettings();
        row.change(data);
        if (!row.reads) {
            // The data is wrapped under `"data"`, as the response reader expects.
            EXPECT_THROW(GlobalConfigResponse::fromJson(json{{"data", data}}), JsonReadError);
            continue;
        }
        const GlobalConfigData read = GlobalConfigResponse::fromJson(json{{"data", data}}).data;
        EXPECT_EQ(read.maintenanceMode, row.maintenance);
        EXPECT_EQ(read.phone.toStdString(), data["phone"].get<std::string>());
        EXPECT_EQ(read.aboutUs.toStdString(), data["about_us"].get<std::string>());
        ASSERT_EQ(read.paymentTransactionDetails.size(), qsizetype(data["payment_transaction_details"].size()));
        // The title is optional and is dereferenced here, so the seeded second detail must have
        // one.
        EXPECT_EQ(read.paymentTransactionDetails[1].title->toStdString(),
                  data["payment_transaction_details"][1]["title"].get<std::string>());
    }
}

TEST(GlobalConfigData, ADetailWithNeitherKeyIsKeptEmptyAndDataMustBeAnObject) {
    json data = norvelanta::demo::siteSettings();
    // The first detail has neither key and the second only a title.
    data["payment_transaction_details"] = json::array({json::object(), {{"title", "T"}}});
    const auto details = GlobalConfigData::fromJson(data).paymentTransactionDetails;
    ASSERT_EQ(details.size(), 2);
    // A detail with neither key is kept as a default-built, empty detail, not dropped.
    EXPECT_EQ(details[0], PaymentTransactionDetail{});
    EXPECT_EQ(details[1].title, QStringLiteral("T"));
    EXPECT_FALSE(details[1].value.has_value());

    // An empty object has no `data`, a null or array `data` is not an object, and a top-level
    // array is not an object: each must throw.
    for (const json &body : {json::object(), json{{"data", nullptr}}, json{{"data", json::array()}}, json::array()})
        EXPECT_THROW(GlobalConfigResponse::fromJson(body), JsonReadError) << body.dump();
}

} // namespace

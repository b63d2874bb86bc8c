/*
 * Checks that AppUpdateConfig::fromJson reads a minimum app version and a force-update flag from a
 * JSON object, using version 1.0.0 and no forced update when a key is missing or null.
 */
#include <gtest/gtest.h>

#include "core/models/json_read.h"
#include "core/utils/app_update_config.h"

using json = nlohmann::ordered_json;

namespace {

TEST(AppUpdateConfig, ReadsTheRemoteRule)
{
    struct Row {
        const char *body;
        AppUpdateConfig expected;
    };
    // A numeric version is kept as its JSON text, so 2 becomes "2" and 1.5 becomes "1.5"; a null
    // version is treated like a missing one.
    const Row rows[] = {
        {R"({})", {"1.0.0", false}},
        {R"({"min_app_version":"2.3.1","force_update":true})", {"2.3.1", true}},
        {R"({"min_app_version":2})", {"2", false}},
        {R"({"min_app_version":1.5,"force_update":null})", {"1.5", false}},
        {R"({"min_app_version":null,"force_update":false})", {"1.0.0", false}},
    };
    for (const Row &row : rows)
        EXPECT_EQ(AppUpdateConfig::fromJson(json::parse(row.body)), row.expected) << row.body;
    // The flag must be a real boolean: the string "yes" and the number 1 both throw JsonReadError,
    // and so does an array given in place of an object.
    for (const char *bad : {R"({"force_update":"yes"})", R"({"force_update":1})", R"([])"})
        EXPECT_THROW(AppUpdateConfig::fromJson(json::parse(bad)), JsonReadError) << bad;
    EXPECT_EQ(AppUpdateConfig{}, (AppUpdateConfig{"1.0.0", false}));
}

} // namespace

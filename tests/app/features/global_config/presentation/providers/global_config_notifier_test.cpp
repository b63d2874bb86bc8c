/*
 * Checks what globalConfigNotifierProvider reports for each kind of answer to the site-setting
 * request. Each row gets its own server and harness and listens to the provider with the third
 * argument true, after which the list already holds a value that must be loading. The test then
 * waits for the last value to leave loading. Data must carry the seeded maintenance flag, and a
 * failure must be an ErrorHandler with the row's code. For every row exactly one GET without a
 * query is sent.
 */
#include <gtest/gtest.h>

#include <functional>

#include <QTest>

#include "app/features/global_config/global_config_test_support.h"
#include "core/api/error_handler.h"
#include "features/global_config/presentation/providers/global_config_notifier.h"
#include "seed/site_settings.h"
#include "support/run_task.h"

using json = nlohmann::ordered_json;
namespace fixture = norvelanta::fixture;

namespace {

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
        // Records every value the listener is given, the first one included, so the first and last
        // states can both be checked.
        std::vector<state::AsyncValue<GlobalConfigResponse>> seen;
        auto watch = h.container.listen(
            globalConfigNotifierProvider,
            [&seen](const state::AsyncValue<GlobalConfigResponse> *, const state::AsyncValue<GlobalConfigResponse> &v) {
                seen.push_back(v);
            },
            true);
        ASSERT_FALSE(seen.empty());
        EXPECT_TRUE(seen.front().isLoading());
        ASSERT_TRUE(QTest::qWaitFor([&] { return !seen.back().isLoading(); }, 30000));
        const auto &last = seen.back();
        if (row.errorCode) {
            ASSERT_TRUE(last.isError());
            const auto handler = last.errorAs<ErrorHandler>();
            ASSERT_TRUE(handler.has_value());
            EXPECT_EQ(handler->failure().code, *row.errorCode);
        } else {
            ASSERT_TRUE(last.isData());
            // siteSettings(true) seeds the flag, so the loaded data must report maintenance mode
            // on.
            EXPECT_TRUE(last.value().data.maintenanceMode);
        }
        EXPECT_EQ(server.requestCount(), 1u);
        EXPECT_EQ(server.lastRequest()->method, "GET");
        EXPECT_TRUE(server.lastRequest()->query.empty());
    }
}

} // namespace

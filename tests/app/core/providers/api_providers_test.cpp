/*
 * Checks that the base URL read from baseUrlProvider starts as AppConfig's built-in default and,
 * once the remote config service has fetched from the harness's fake server, changes only when the
 * remote value is accepted. Otherwise it stays on the built-in one: a loopback address is taken,
 * while a foreign host or an empty string leaves the default.
 */
#include <gtest/gtest.h>

#include "core/config/app_config.h"
#include "core/providers/api_providers.h"
#include "core/services/remote_config_service.h"
#include "state/clock_provider.h"
#include "state/container.h"
#include "support/remote_config_test_support.h"
#include "support/run_task.h"

using norvelanta::test::runTask;
using rc_test::Harness;

namespace {

TEST(RemoteConfigBaseUrl, TheConsumerTakesTheRemoteValueOnlyWhenAcceptable) {
    // Cleared first so the outcome does not depend on the environment the tests run in.
    qunsetenv("NORVELANTA_BASE_URL");
    // An empty expected value means the remote one is refused, so the provider must still give
    // builtIn after the fetch.
    for (const auto &[remote, expected] : std::vector<std::pair<std::string, std::string>>{
             {"http://127.0.0.1:4321", "http://127.0.0.1:4321"}, {"http://evil.example", ""}, {"", ""}}) {
        SCOPED_TRACE(remote);
        Harness h;
        h.server.reply("POST", rc_test::kFetchPath, Harness::entries({{"base_url", remote}}, "\"e\""));
        // Settings and clock come from the harness, so the service fetches from its fake server
        // and not the network.
        state::Container container({remoteConfigSettingsProvider.overrideWithValue(h.settings()),
                                    state::clockProvider.overrideWithValue(h.clock)});
        const QString builtIn = container.read(baseUrlProvider); // before any fetch
        EXPECT_EQ(builtIn, AppConfig::defaultBaseUrl());
        // runTask waits for initialize() to finish, so the fetched entry is in place before the
        // provider is read again.
        runTask(container.read(remoteConfigServiceProvider)->initialize());
        EXPECT_EQ(container.read(baseUrlProvider).toStdString(), expected.empty() ? builtIn.toStdString() : expected);
    }
}

} // namespace

#include <gtest/gtest.h>

#include "features/global_config/data/global_config_api.h"
#include "seed/site_settings.h"
#include "support/canned_consumer.h"
#include "support/pool_hold.h"

using json = nlohmann::ordered_json;

namespace {

// An about text may run to megabytes: the record is read on a worker, so
// with the pool held the answer is in but the record waits.
TEST(GlobalConfigApi, TheRecordIsReadOnAWorker) {
    json settings = norvelanta::demo::siteSettings();
    settings["about_us"] = std::string(100000, 'a');
    auto consumer = std::make_shared<norvelanta::test::CannedConsumer>(json{{"data", settings}});
    GlobalConfigAPIImpl api(consumer);

    std::optional<GlobalConfigResponse> read;
    auto ask = [](GlobalConfigAPIImpl &from, std::optional<GlobalConfigResponse> &into) -> QCoro::Task<> {
        into = co_await from.getSystemGlobalConfig();
    };
    EXPECT_TRUE(norvelanta::test::waitsForAWorker([&] { (void)ask(api, read); }, [&] { return read.has_value(); }));
    EXPECT_EQ(consumer->answered(), 1);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->data.aboutUs.size(), 100000);
}

} // namespace

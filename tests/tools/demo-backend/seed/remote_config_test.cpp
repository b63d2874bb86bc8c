#include <gtest/gtest.h>

#include "core/services/remote_config_service.h"
#include "seed/remote_config.h"
#include "support/remote_config_test_support.h"
#include "support/run_task.h"

using namespace std::chrono_literals;
using norvelanta::test::runTask;
using rc_test::service;

namespace {

TEST(DemoRemoteConfig, AsksForItsVersionAndAnswersAMatchingETagWith304) {
    rc_test::Harness h;
    norvelanta::demo::registerRemoteConfigRoutes(h.server, {"99.0.0", true});
    auto first = service(h, QStringLiteral("1.0.0"));
    EXPECT_EQ(runTask(first->checkUpdateRequired()), AppUpdateStatus::forceUpdate);
    EXPECT_EQ(first->remoteConfig().getString(QStringLiteral("base_url")).toStdString(), h.server.baseUrl());
    const QString etag = first->remoteConfig().etag();
    EXPECT_FALSE(etag.isEmpty());

    h.clock->advance(2h);
    auto later = service(h, QStringLiteral("99.0.0"));
    EXPECT_EQ(runTask(later->checkUpdateRequired()), AppUpdateStatus::notRequired);
    ASSERT_EQ(h.server.requestCount(), 2u);
    EXPECT_EQ(h.server.lastRequest()->header("If-None-Match"), etag.toStdString());
    EXPECT_EQ(later->remoteConfig().etag(), etag);
    EXPECT_EQ(later->remoteConfig().getString(QStringLiteral("base_url")).toStdString(), h.server.baseUrl());
}

} // namespace

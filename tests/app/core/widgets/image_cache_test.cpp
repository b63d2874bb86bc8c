#include <gtest/gtest.h>

#include <optional>

#include <QObject>

#include "core/widgets/image_cache.h"
#include "support/fixture_server.h"
#include "support/wait_until.h"

namespace {

using namespace std::chrono_literals;
using norvelanta::fixture::Reply;
using norvelanta::fixture::Server;
using norvelanta::test::waitUntil;

// A picture too large or too slow fails like an unreachable one: nothing is
// delivered but the empty answer, nothing is kept, and its bytes are not
// read on.
class ImageCacheLimitsTest : public ::testing::Test {
protected:
    std::optional<QByteArray> fetch(const std::string &path) {
        std::optional<QByteArray> answer;
        cache.fetch(QUrl(QString::fromStdString(server.url(path))), &context,
                    [&answer](const QByteArray &bytes) { answer = bytes; });
        return waitUntil([&] { return answer.has_value(); }, 20s) ? answer : std::nullopt;
    }

    static constexpr qint64 kLimit = 64 * 1024;
    Server server;
    std::shared_ptr<state::FakeClock> clock = std::make_shared<state::FakeClock>();
    ImageCache cache{clock, ImageCacheSettings{.maxImageBytes = kLimit, .timeout = 30s}};
    QObject context;
};

TEST_F(ImageCacheLimitsTest, APictureOverTheByteLimitIsDropped) {
    Reply fits = Reply::generated(std::size_t(kLimit));
    fits.contentType = "image/png";
    server.reply("GET", "/fits.png", fits);
    Reply announced = Reply::generated(512u * 1024 * 1024);
    announced.contentType = "image/png";
    server.reply("GET", "/announced.png", announced);
    Reply streamed = Reply::generated(512u * 1024 * 1024, true);
    streamed.contentType = "image/png";
    server.reply("GET", "/streamed.png", streamed);

    for (const char *path : {"/announced.png", "/streamed.png"}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(fetch(path), QByteArray());
        EXPECT_FALSE(cache.contains(QUrl(QString::fromStdString(server.url(path)))));
    }
    const std::optional<QByteArray> small = fetch("/fits.png");
    ASSERT_TRUE(small.has_value());
    EXPECT_EQ(small->size(), kLimit);
    EXPECT_TRUE(cache.contains(QUrl(QString::fromStdString(server.url("/fits.png")))));
    EXPECT_FALSE(cache.loading());
}

TEST_F(ImageCacheLimitsTest, APictureSlowerThanTheTimeOutIsDroppedOnTheClock) {
    server.reply("GET", "/slow.png", Reply::stalled("picture"));
    std::optional<QByteArray> answer;
    const QUrl url(QString::fromStdString(server.url("/slow.png")));
    cache.fetch(url, &context, [&answer](const QByteArray &bytes) { answer = bytes; });
    ASSERT_TRUE(waitUntil([&] { return server.stalledCount() == 1; }));

    clock->advance(30s - 1ms);
    QCoreApplication::processEvents();
    EXPECT_FALSE(answer.has_value());
    EXPECT_TRUE(cache.loading());

    clock->advance(1ms);
    ASSERT_TRUE(waitUntil([&] { return answer.has_value(); }));
    EXPECT_EQ(*answer, QByteArray());
    EXPECT_FALSE(cache.contains(url));
    EXPECT_FALSE(cache.loading());
    EXPECT_EQ(clock->activeTimers(), 0);
}

} // namespace

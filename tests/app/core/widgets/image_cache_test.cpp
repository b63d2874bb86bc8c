/*
 * Drives an ImageCache against a local fixture server through two fixtures. The limits fixture
 * fetches raw bytes and waits for the callback. It checks that a reply over the byte limit,
 * whether it is announced or streamed, and a reply stalled past the timeout both come back as an
 * empty QByteArray and are not kept. The timeout runs on a FakeClock that the test advances by
 * hand. The decode fixture asks for DecodedImage results at given boxes and aspect modes. It
 * checks the decoded size, that one copy is shared, that decoding happens on a worker, the bound
 * on decoded bytes, and that pictures which cannot be fetched or read come back null.
 */
#include <gtest/gtest.h>

#include <optional>

#include <QObject>

#include "core/widgets/image_cache.h"
#include "support/fixture_server.h"
#include "support/png_bomb.h"
#include "support/pool_hold.h"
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
    // Returns nullopt only when no callback arrives within 20s. An empty QByteArray is the cache's
    // own failure answer, so a test can tell a dropped picture from one that never answered.
    std::optional<QByteArray> fetch(const std::string &path) {
        std::optional<QByteArray> answer;
        cache.fetch(QUrl(QString::fromStdString(server.url(path))), &context,
                    [&answer](const QByteArray &bytes) { answer = bytes; });
        return waitUntil([&] { return answer.has_value(); }, 20s) ? answer : std::nullopt;
    }

    // 64 * 1024 = 65536 bytes. The "fits" reply is exactly this long, so a picture at the limit
    // must still be accepted.
    static constexpr qint64 kLimit = 64 * 1024;
    Server server;
    // Shared with the cache so the test decides when the timeout fires. It is declared before
    // cache because members are built in declaration order and cache takes this pointer.
    std::shared_ptr<state::FakeClock> clock = std::make_shared<state::FakeClock>();
    ImageCache cache{clock, ImageCacheSettings{.maxImageBytes = kLimit, .timeout = 30s}};
    QObject context;
};

TEST_F(ImageCacheLimitsTest, APictureOverTheByteLimitIsDropped) {
    Reply fits = Reply::generated(std::size_t(kLimit));
    fits.contentType = "image/png";
    server.reply("GET", "/fits.png", fits);
    // 512 MiB is 8192 times the limit. The two oversized replies differ only in the extra true
    // argument of the second, which the test paths call announced and streamed.
    Reply announced = Reply::generated(512u * 1024 * 1024);
    announced.contentType = "image/png";
    server.reply("GET", "/announced.png", announced);
    Reply streamed = Reply::generated(512u * 1024 * 1024, true);
    streamed.contentType = "image/png";
    server.reply("GET", "/streamed.png", streamed);

    // The oversized pictures go first, so the fetch of the small picture that follows shows the
    // cache still delivers and keeps pictures after dropping others.
    for (const char *path : {"/announced.png", "/streamed.png"}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(fetch(path), QByteArray());
        EXPECT_FALSE(cache.contains(QUrl(QString::fromStdString(server.url(path)))));
    }
    const std::optional<QByteArray> small = fetch("/fits.png");
    ASSERT_TRUE(small.has_value());
    EXPECT_EQ(small->size(), kLimit);
    EXPECT_TRUE(cache.contains(QUrl(QString::fromStdString(server.url("/fits.png")))));
    // Once every request has ended, whether dropped or delivered, nothing is left loading.
    EXPECT_FALSE(cache.loading());
}

TEST_F(ImageCacheLimitsTest, APictureSlowerThanTheTimeOutIsDroppedOnTheClock) {
    server.reply("GET", "/slow.png", Reply::stalled("picture"));
    std::optional<QByteArray> answer;
    const QUrl url(QString::fromStdString(server.url("/slow.png")));
    cache.fetch(url, &context, [&answer](const QByteArray &bytes) { answer = bytes; });
    // Waits until the server holds the request, so the clock is only advanced while the download
    // is in flight.
    ASSERT_TRUE(waitUntil([&] { return server.stalledCount() == 1; }));

    // One millisecond short of the 30s timeout. processEvents lets any timer that is due fire;
    // none should, so the request is still loading.
    clock->advance(30s - 1ms);
    QCoreApplication::processEvents();
    EXPECT_FALSE(answer.has_value());
    EXPECT_TRUE(cache.loading());

    // This makes the total exactly 30s, so the timeout fires at the limit itself, not after it.
    clock->advance(1ms);
    ASSERT_TRUE(waitUntil([&] { return answer.has_value(); }));
    EXPECT_EQ(*answer, QByteArray());
    EXPECT_FALSE(cache.contains(url));
    EXPECT_FALSE(cache.loading());
    // The timeout timer is gone from the fake clock once the request has ended.
    EXPECT_EQ(clock->activeTimers(), 0);
}

// Pictures are decoded at the box they are shown in: a picture of small
// file size and huge dimensions costs what its box costs, one decoded copy
// serves every widget of that box, and what is kept stays under its bound.
class ImageCacheDecodeTest : public ::testing::Test {
protected:
    // Registers the three replies every decode test can use: a kSide-square bomb, a larger one
    // passed false, and text that is no picture.
    ImageCacheDecodeTest() {
        Reply bomb = Reply::text(norvelanta::test::pngBomb(kSide));
        bomb.contentType = "image/png";
        server.reply("GET", "/bomb.png", bomb);
        // Grey, over Qt's own allocation limit when read whole.
        Reply refused = Reply::text(norvelanta::test::pngBomb(6000, false));
        refused.contentType = "image/png";
        server.reply("GET", "/refused.png", refused);
        Reply garbage = Reply::text("not a picture at all");
        garbage.contentType = "image/png";
        server.reply("GET", "/garbage.png", garbage);
    }

    QUrl url(const char *path) const { return QUrl(QString::fromStdString(server.url(path))); }

    // Waits for the picture; nothing when it does not come.
    std::optional<DecodedImage> decoded(ImageCache &images, const char *path, QSize box,
                                        Qt::AspectRatioMode fit = Qt::KeepAspectRatioByExpanding) {
        std::optional<DecodedImage> answer;
        // The callback captures answer by reference, and waitUntil below keeps this frame alive
        // until the picture arrives or the wait gives up.
        images.fetchImage(url(path), box, fit, &context, [&answer](const DecodedImage &picture) { answer = picture; });
        // Loading until it is delivered: the gallery waits on that.
        const auto delivered = [&] {
            if (!answer) {
                EXPECT_TRUE(images.loading());
            }
            return answer.has_value();
        };
        return waitUntil(delivered, 60s) ? answer : std::nullopt;
    }

    static constexpr int kSide = 4000;
    Server server;
    QObject context;
};

TEST_F(ImageCacheDecodeTest, ABombIsDecodedAtItsBoxAndSharedByEveryoneOfThatBox) {
    // Decoded sides are capped at 1024. A box with no usable size decodes at 512.
    ImageCache images({}, ImageCacheSettings{.maxDecodedSide = 1024, .unknownSide = 512});
    const std::optional<DecodedImage> card = decoded(images, "/bomb.png", QSize(300, 200));
    ASSERT_TRUE(card.has_value());
    ASSERT_FALSE(card->image.isNull());
    EXPECT_EQ(card->natural, QSize(kSide, kSide));
    // Square, covering the box.
    EXPECT_EQ(card->image.size(), QSize(300, 300));

    // The same box: the same copy, at once.
    std::optional<DecodedImage> again;
    // No wait follows: a box that is already decoded is answered inside fetchImage, and an equal
    // cacheKey shows it is the same QImage data.
    images.fetchImage(url("/bomb.png"), QSize(300, 200), Qt::KeepAspectRatioByExpanding, &context,
                      [&again](const DecodedImage &picture) { again = picture; });
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(again->image.cacheKey(), card->image.cacheKey());

    const struct {
        const char *what;
        QSize box;
        Qt::AspectRatioMode fit;
        QSize size;
    } cases[] = {
        {"contained", QSize(300, 200), Qt::KeepAspectRatio, QSize(200, 200)},
        {"no box yet", QSize(), Qt::KeepAspectRatio, QSize(512, 512)},
        {"one side known", QSize(0, 120), Qt::KeepAspectRatioByExpanding, QSize(512, 512)},
        {"a box past the bound", QSize(50000, 50000), Qt::KeepAspectRatio, QSize(1024, 1024)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<DecodedImage> picture = decoded(images, "/bomb.png", c.box, c.fit);
        ASSERT_TRUE(picture.has_value());
        EXPECT_EQ(picture->image.size(), c.size);
    }
    // Decoded on a worker: with every worker held, bytes that are here
    // already are not decoded, and they are once the workers run.
    std::optional<DecodedImage> held;
    // The fetchImage call runs while the support helper holds the pool's workers. The second
    // lambda is how the helper sees delivery.
    EXPECT_TRUE(norvelanta::test::waitsForAWorker(
        [&] {
            images.fetchImage(url("/bomb.png"), QSize(64, 64), Qt::KeepAspectRatio, &context,
                              [&held](const DecodedImage &picture) { held = picture; });
        },
        [&] { return held.has_value(); }));
    ASSERT_TRUE(held.has_value());
    EXPECT_EQ(held->image.size(), QSize(64, 64));

    // Decoded again and again, fetched once.
    EXPECT_EQ(server.requestCount(), 1u);
    EXPECT_FALSE(images.loading());
}

TEST_F(ImageCacheDecodeTest, BoxesAskedTogetherComeTogetherAndTheKeptOnesStayUnderTheirBound) {
    // 1 MiB of decoded images may be kept at once.
    constexpr qint64 bound = 1024 * 1024;
    ImageCache images({}, ImageCacheSettings{.maxDecodedBytes = bound});
    int delivered = 0;
    // Asks for 24 boxes from 400 to 630 in steps of 10 before any is delivered. Each answer must
    // match its own box, since KeepAspectRatio on a square gives a square of the box's side.
    for (int i = 0; i < 24; ++i) {
        const int side = 400 + 10 * i;
        images.fetchImage(url("/bomb.png"), QSize(side, side), Qt::KeepAspectRatio, &context,
                          [&delivered, side](const DecodedImage &picture) {
                              EXPECT_EQ(picture.image.size(), QSize(side, side));
                              ++delivered;
                          });
    }
    ASSERT_TRUE(waitUntil([&] { return delivered == 24; }, 120s));
    // Some decoded copies are kept, but no more than the bound allows.
    EXPECT_GT(images.decodedBytes(), 0);
    EXPECT_LE(images.decodedBytes(), bound);
    EXPECT_FALSE(images.loading());
}

TEST_F(ImageCacheDecodeTest, APictureThatCannotBeHadOrReadIsNull) {
    // Default settings. A 404 reply, text that is no picture, and the larger bomb must each end in
    // a null image, not a missing answer.
    ImageCache images;
    server.reply("GET", "/gone.png", Reply::message("no", 404));
    for (const char *path : {"/garbage.png", "/gone.png", "/refused.png"}) {
        SCOPED_TRACE(path);
        const std::optional<DecodedImage> picture = decoded(images, path, QSize(100, 100));
        ASSERT_TRUE(picture.has_value());
        EXPECT_TRUE(picture->image.isNull());
    }
    // Zero decoded bytes shows that failed pictures take no room in the cache.
    EXPECT_EQ(images.decodedBytes(), 0);
    EXPECT_FALSE(images.loading());
}

} // namespace

/*
 * Exercises AppImage with raster assets read by readAssetImage and with network URLs fetched
 * through a shared ImageCache from a local fixture server. Widgets that share a cache and URL
 * cause one request without an authorization header. They announce the end of loading through
 * imageChanged, and a widget made later takes the cached picture at once. Rounded corners are
 * painted into the picture, not set as a widget mask. An oversized PNG is decoded at the size
 * shown and shared between widgets of one size, while an unreadable body leaves the widget
 * transparent.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDirIterator>
#include <QImage>
#include <QSignalSpy>

#include "core/widgets/app_icon.h"
#include "core/widgets/app_image.h"
#include "core/widgets/image_cache.h"
#include "support/fixture_server.h"
#include "support/png_bomb.h"
#include "support/wait_until.h"
#include "support/widgets_test_support.h"

namespace {

// Encodes a 4 by 3 solid red image as PNG. Those 4 by 3 pixels are what sizeHint reports when no
// size is given, and red is the colour the corner test samples.
std::string pngBytes() {
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

norvelanta::fixture::Reply pngReply() {
    norvelanta::fixture::Reply reply;
    reply.body = pngBytes();
    reply.contentType = "image/png";
    return reply;
}

norvelanta::fixture::Reply notFound() {
    norvelanta::fixture::Reply reply;
    reply.status = 404;
    reply.body = "{}";
    return reply;
}

// Assets are read in the format their names give, with no plugin asked: a
// file whose content is not what its name says would show nothing.
TEST_F(WidgetsTest, EveryRasterAssetReadsInTheFormatItsNameGives) {
    int seen = 0;
    for (QDirIterator it(QStringLiteral(":/assets/images"), {QStringLiteral("*.png")}); it.hasNext();) {
        const QString path = it.next().mid(2); // "assets/images/..."
        SCOPED_TRACE(path.toStdString());
        ++seen;
        EXPECT_FALSE(readAssetImage(path).isNull());
        AppImage image(path, AppImageType::asset, Qt::KeepAspectRatio, std::nullopt, std::nullopt);
        EXPECT_TRUE(image.hasImage());
        // With no width or height given, the size hint is the asset's own pixel size.
        EXPECT_EQ(image.sizeHint(), readAssetImage(path).size());
    }
    EXPECT_GT(seen, 0);
    EXPECT_TRUE(readAssetImage(QStringLiteral("assets/images/none.png")).isNull());
}

TEST_F(WidgetsTest, NetworkImagesComeOnceThroughTheCacheWithoutAToken) {
    norvelanta::fixture::Server server;
    server.reply("GET", "/a.png", pngReply());
    const QString url = QString::fromStdString(server.url("/a.png"));
    ImageCache cache;
    // Only first gets an explicit 40 by 30 size, which wins over the file's 4 by 3 in its
    // sizeHint. The other two take the picture's own size.
    AppImage first(url, AppImageType::network, Qt::KeepAspectRatio, 40, 30, &cache);
    AppImage second(url, AppImageType::network, Qt::KeepAspectRatio, std::nullopt, std::nullopt, &cache);
    EXPECT_FALSE(first.hasImage());  // nothing of its own while loading
    QSignalSpy spy(&second, &AppImage::imageChanged);
    // Waiting on the second widget's signal is enough for both, since one request serves both
    // widgets, as checked below.
    ASSERT_TRUE(spy.wait(30000));
    EXPECT_TRUE(first.hasImage());
    EXPECT_EQ(second.sizeHint(), QSize(4, 3));
    EXPECT_EQ(first.sizeHint(), QSize(40, 30));
    AppImage third(url, AppImageType::network, Qt::KeepAspectRatio, std::nullopt, std::nullopt, &cache);
    EXPECT_TRUE(third.hasImage());  // from the cache, at once
    const auto requests = server.requests();
    // A single request in all shows that the three widgets shared one download through the cache.
    ASSERT_EQ(requests.size(), 1u);
    for (const auto &header : requests[0].headers) EXPECT_NE(QString::fromStdString(header.first).toLower(), "authorization");

    server.reply("GET", "/broken.png", notFound());
    AppImage broken(QString::fromStdString(server.url("/broken.png")), AppImageType::network, Qt::KeepAspectRatio,
                    std::nullopt, std::nullopt, &cache);
    QSignalSpy brokenSpy(&broken, &AppImage::imageChanged);
    ASSERT_TRUE(brokenSpy.wait(30000));
    // A 404 still emits imageChanged, so the end of the load is signalled, but no image is held.
    EXPECT_FALSE(broken.hasImage());
    // ImageCache::fetchable answers false for a file URL.
    EXPECT_FALSE(ImageCache::fetchable(QUrl("file:///etc/passwd")));
}

// Rounded corners are in the drawn picture, at rest and while the size moves
// every frame (a turning carousel), with no mask on the widget.
TEST_F(WidgetsTest, RoundedCornersAreDrawnInThePictureAtEverySize) {
    norvelanta::fixture::Server server;
    server.reply("GET", "/a.png", pngReply());
    ImageCache cache;
    AppImage image(QString::fromStdString(server.url("/a.png")), AppImageType::network,
                   Qt::KeepAspectRatioByExpanding, std::nullopt, std::nullopt, &cache);
    QSignalSpy spy(&image, &AppImage::imageChanged);
    ASSERT_TRUE(spy.wait(30000));
    image.setCornerRadius(12);
    // The sizes run still, then smaller while moving, then the first size while moving, so both
    // painting paths are checked at more than one size.
    for (const auto &[size, moving] : {std::pair{QSize(200, 100), false}, std::pair{QSize(180, 90), true},
                                      std::pair{QSize(200, 100), true}}) {
        SCOPED_TRACE(QStringLiteral("%1x%2%3").arg(size.width()).arg(size.height())
                         .arg(moving ? " moving" : "").toStdString());
        image.setMoving(moving);
        image.resize(size);
        const QImage drawn = image.grab().toImage().convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(drawn.size(), size);
        // The opposite corners are transparent while the centre and top middle stay red. This
        // shows the radius is cut into the drawn picture and does not eat the straight edge
        // between the corners.
        EXPECT_EQ(qAlpha(drawn.pixel(0, 0)), 0);
        EXPECT_EQ(qAlpha(drawn.pixel(size.width() - 1, size.height() - 1)), 0);
        EXPECT_EQ(drawn.pixel(size.width() / 2, size.height() / 2), qRgb(255, 0, 0));
        EXPECT_EQ(drawn.pixel(size.width() / 2, 0), qRgb(255, 0, 0));
        EXPECT_TRUE(image.mask().isEmpty());
    }
}

// A picture of huge dimensions and small file size is held at the size the
// widget shows it, one copy for widgets of one size; one that cannot be
// read leaves the widget empty, so that what is behind it shows.
TEST_F(WidgetsTest, ABombIsHeldAtTheSizeShownAndAnUnreadablePictureLeavesThePlaceholder) {
    norvelanta::fixture::Server server;
    norvelanta::fixture::Reply bomb;
    // The body decodes to 4000 by 4000 pixels, as the sizeHint check below confirms.
    bomb.body = norvelanta::test::pngBomb(4000);
    bomb.contentType = "image/png";
    server.reply("GET", "/bomb.png", bomb);
    norvelanta::fixture::Reply garbage;
    garbage.body = "GIF89a and then nothing a reader can take";
    garbage.contentType = "image/gif";
    server.reply("GET", "/garbage.gif", garbage);
    const QString url = QString::fromStdString(server.url("/bomb.png"));
    ImageCache cache;

    AppImage card(url, AppImageType::network, Qt::KeepAspectRatioByExpanding, 200, 100, &cache);
    AppImage twin(url, AppImageType::network, Qt::KeepAspectRatioByExpanding, 200, 100, &cache);
    ASSERT_TRUE(norvelanta::test::waitUntil([&] { return card.hasImage() && twin.hasImage(); }, std::chrono::seconds(60)));
    const qreal ratio = card.devicePixelRatioF();
    // KeepAspectRatioByExpanding over 200 by 100 from a square source needs a 200 by 200 square,
    // held in device pixels. For example, at ratio 2 the image is 400 by 400.
    EXPECT_EQ(card.image().size(), QSize(qRound(200 * ratio), qRound(200 * ratio)));
    // Matching cache keys show that the two same-size widgets hold one shared image.
    EXPECT_EQ(twin.image().cacheKey(), card.image().cacheKey());
    EXPECT_EQ(card.sizeHint(), QSize(200, 100));

    // Laid out by its parent: asked again at the size it is given.
    QWidget page;
    auto *laidOut = new AppImage(url, AppImageType::network, Qt::KeepAspectRatio, std::nullopt, std::nullopt, &cache, &page);
    ASSERT_TRUE(norvelanta::test::waitUntil([&] { return laidOut->hasImage(); }, std::chrono::seconds(60)));
    EXPECT_EQ(laidOut->sizeHint(), QSize(4000, 4000));  // the file's own size
    // In a 150 by 120 box with KeepAspectRatio, a square fits at 120, the smaller side, so the
    // image is requested again at 120 times the ratio. The wait also needs the cache to stop
    // loading.
    laidOut->setGeometry(0, 0, 150, 120);
    page.resize(300, 300);
    page.show();
    ASSERT_TRUE(norvelanta::test::waitUntil([&] {
        return !cache.loading() && laidOut->image().width() == qRound(120 * ratio);
    }, std::chrono::seconds(60)));
    EXPECT_EQ(laidOut->image().size(), QSize(qRound(120 * ratio), qRound(120 * ratio)));

    AppImage broken(QString::fromStdString(server.url("/garbage.gif")), AppImageType::network, Qt::KeepAspectRatio,
                    80, 80, &cache);
    QSignalSpy brokenSpy(&broken, &AppImage::imageChanged);
    ASSERT_TRUE(brokenSpy.wait(30000));
    EXPECT_FALSE(broken.hasImage());
    const QImage drawn = broken.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    // Zero alpha at the centre of the 80 by 80 widget shows that nothing was painted over what
    // lies behind it.
    EXPECT_EQ(qAlpha(drawn.pixel(40, 40)), 0);
}

} // namespace

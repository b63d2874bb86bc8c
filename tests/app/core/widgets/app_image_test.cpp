#include <gtest/gtest.h>

#include <QBuffer>
#include <QDirIterator>
#include <QImage>
#include <QSignalSpy>

#include "core/widgets/app_icon.h"
#include "core/widgets/app_image.h"
#include "core/widgets/image_cache.h"
#include "support/fixture_server.h"
#include "support/widgets_test_support.h"

namespace {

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
    AppImage first(url, AppImageType::network, Qt::KeepAspectRatio, 40, 30, &cache);
    AppImage second(url, AppImageType::network, Qt::KeepAspectRatio, std::nullopt, std::nullopt, &cache);
    EXPECT_FALSE(first.hasImage());  // nothing of its own while loading
    QSignalSpy spy(&second, &AppImage::imageChanged);
    ASSERT_TRUE(spy.wait(30000));
    EXPECT_TRUE(first.hasImage());
    EXPECT_EQ(second.sizeHint(), QSize(4, 3));
    EXPECT_EQ(first.sizeHint(), QSize(40, 30));
    AppImage third(url, AppImageType::network, Qt::KeepAspectRatio, std::nullopt, std::nullopt, &cache);
    EXPECT_TRUE(third.hasImage());  // from the cache, at once
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    for (const auto &header : requests[0].headers) EXPECT_NE(QString::fromStdString(header.first).toLower(), "authorization");

    server.reply("GET", "/broken.png", notFound());
    AppImage broken(QString::fromStdString(server.url("/broken.png")), AppImageType::network, Qt::KeepAspectRatio,
                    std::nullopt, std::nullopt, &cache);
    QSignalSpy brokenSpy(&broken, &AppImage::imageChanged);
    ASSERT_TRUE(brokenSpy.wait(30000));
    EXPECT_FALSE(broken.hasImage());
    EXPECT_FALSE(ImageCache::fetchable(QUrl("file:///etc/passwd")));
}

} // namespace

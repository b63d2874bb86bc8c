/*
 * Checks FacePile, a row of round avatars that overlap by a fixed step. It covers the pile's size
 * from the count, radius and step, and, in both layout directions, where each avatar sits, which
 * one paints on top and what a failed picture shows. It also checks that a second pile reuses
 * pictures through the shared ImageCache. A fixture server serves flat-colour PNGs, and painted()
 * renders a pile so that single pixels can be checked.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QSignalSpy>

#include "core/design_system/app_theme.h"
#include "core/widgets/face_pile.h"
#include "core/widgets/image_cache.h"
#include "support/fixture_server.h"

namespace {

// Each picture is one flat colour, so any pixel inside an avatar tells which picture it shows.
norvelanta::fixture::Reply solid(QColor color) {
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    norvelanta::fixture::Reply reply;
    reply.body = bytes.toStdString();
    reply.contentType = "image/png";
    return reply;
}

QImage painted(QWidget &widget) {
    QImage image(widget.size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

TEST(FacePile, IsAsWideAsItsOverlappingAvatars) {
    struct Case {
        int images;
        qreal radius, step;
        QSize size;
    } cases[] = {{1, 10, 13, {20, 20}}, {3, 10, 13, {46, 20}}, {2, 15, 20, {50, 30}}, {0, 10, 13, {0, 0}}};
    for (const auto &c : cases) {
        QStringList urls;
        for (int i = 0; i < c.images; ++i)
            urls << QString();
        FacePile pile(nullptr, urls, c.radius, c.step, Qt::white, 2);
        EXPECT_EQ(pile.sizeHint(), c.size) << c.images;
        EXPECT_EQ(pile.size(), c.size) << c.images;
    }
}

TEST(FacePile, StacksLaterAvatarsOverEarlierOnesFromTheLeadingEdge) {
    AppTheme::apply(*qobject_cast<QApplication *>(QCoreApplication::instance()));
    norvelanta::fixture::Server server;
    server.reply("GET", "/red.png", solid(Qt::red));
    server.reply("GET", "/green.png", solid(Qt::green));
    ImageCache cache;
    const QStringList urls{QString::fromStdString(server.url("/red.png")),
                           QString::fromStdString(server.url("/green.png")),
                           QString::fromStdString(server.url("/missing.png"))};

    for (Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        const bool rtl = direction == Qt::RightToLeft;
        FacePile pile(&cache, urls, 10, 13, Qt::white, 2);
        pile.setLayoutDirection(direction);
        // The second pile may already hold its pictures from the cache, so it waits only when one
        // is missing.
        if (!pile.hasImage(1)) {
            QSignalSpy loaded(&pile, &FacePile::imageLoaded);
            while (!(pile.hasImage(0) && pile.hasImage(1)))
                ASSERT_TRUE(loaded.wait(30000));
        }
        EXPECT_FALSE(pile.hasImage(2)); // 404: no picture
        for (int i = 0; i < 3; ++i) {
            const QRectF box = pile.avatarRect(i);
            EXPECT_DOUBLE_EQ(rtl ? 46 - box.right() : box.left(), i * 13.0) << i;
        }
        const QImage image = painted(pile);
        // 45 is the last column of the 46-wide image, which mirrors leading-edge offsets in right
        // to left.
        auto at = [&](int fromLeading, int y) { return image.pixelColor(rtl ? 45 - fromLeading : fromLeading, y); };
        // Measured from the leading edge, x 5 lies only in the first circle (0 to 20), x 17 in
        // both the first and second (13 to 33), and x 36 at the middle of the third (26 to 46).
        EXPECT_EQ(at(5, 10), QColor(Qt::red));
        // Where the first two overlap, the second is on top.
        EXPECT_EQ(at(17, 10), QColor(Qt::green));
        EXPECT_EQ(at(36, 10), AppTheme::colors().gray200()); // the grey stand-in
        EXPECT_EQ(at(36, 1), QColor(Qt::white));             // its ring
    }
    // The second pile's pictures came from the cache.
    int redRequests = 0;
    for (const auto &request : server.requests())
        redRequests += request.path == "/red.png";
    EXPECT_EQ(redRequests, 1);
}

} // namespace

#include <gtest/gtest.h>

#include <QImage>

#include "core/widgets/bordered_box.h"

namespace {

QImage paintedBox(BorderedBox &box) {
    box.resize(60, 40);
    QImage image(box.size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    box.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

} // namespace

// A box given only a fill (the video's error panel) shows the fill to its
// very edge; one given an outline and no fill (the delete-account warning)
// shows the outline over nothing.
TEST(BorderedBox, PaintsItsOutlineOnlyWhenItHasOneAndItsFillOnlyWhenGiven) {
    BorderedBox filled;
    filled.setBorder(QColor(), 0);
    filled.setFill(QColor(0, 0, 255));
    filled.setRadius(8);
    const QImage fill = paintedBox(filled);
    // The middle of the left edge is the fill's, not an outline's.
    EXPECT_EQ(fill.pixelColor(0, 20), QColor(0, 0, 255));
    EXPECT_EQ(fill.pixelColor(30, 20), QColor(0, 0, 255));
    // The corner is rounded off.
    EXPECT_EQ(fill.pixelColor(0, 0).alpha(), 0);

    BorderedBox outlined;
    outlined.setBorder(QColor(255, 0, 0), 1);
    outlined.setRadius(10);
    const QImage outline = paintedBox(outlined);
    EXPECT_EQ(outline.pixelColor(0, 20), QColor(255, 0, 0));
    EXPECT_EQ(outline.pixelColor(30, 20).alpha(), 0);
}

/*
 * Tests how the dashed divider lays whole dashes across a width and paints them in its colour.
 */
#include <gtest/gtest.h>

#include <QImage>

#include "core/widgets/dashed_divider.h"

TEST(DashedDivider, FitsWholeDashesAndSpansTheWidth) {
    const DashedDivider divider(1, Qt::black, 6, 4);
    struct Case {
        qreal width;
        int dashes;
    } cases[] = {{95, 9}, {9, 0}, {10, 1}, {100, 10}, {0, 0}};
    for (const auto &c : cases) {
        const auto dashes = divider.dashRects(c.width);
        ASSERT_EQ(dashes.size(), c.dashes) << c.width;
        // Only with two or more dashes can both ends touch the edges, so the gaps widen to fill
        // the width.
        if (c.dashes > 1) {
            EXPECT_DOUBLE_EQ(dashes.first().left(), 0) << c.width;
            EXPECT_DOUBLE_EQ(dashes.last().right(), c.width) << c.width;
        }
        for (const auto &dash : dashes) EXPECT_DOUBLE_EQ(dash.width(), 6);
    }
}

TEST(DashedDivider, PaintsItsDashesInItsColour) {
    DashedDivider divider(2, QColor(0xFF, 0x00, 0x00), 6, 4);
    divider.resize(95, 2);
    QImage image(divider.size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    divider.render(&image, QPoint(), QRegion(), QWidget::DrawChildren); // no window background
    EXPECT_EQ(image.pixelColor(3, 1).red(), 255); // inside the first dash
    EXPECT_EQ(image.pixelColor(8, 1).alpha(), 0); // in the first gap
}

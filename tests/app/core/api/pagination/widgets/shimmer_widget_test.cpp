#include <QAbstractButton>
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

#include "core/api/pagination/widgets/async_paginated_widget.h"
#include "core/api/pagination/widgets/pagination_loading_widget.h"
#include "core/api/pagination/widgets/shimmer_widget.h"

namespace {

QImage rendered(QWidget &w) {
    QImage image(w.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    w.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image.convertToFormat(QImage::Format_ARGB32);
}

TEST(ShimmerWidgetTest, ABoxOfItsSizeSweptByTheGreyBandWhileShown) {
    ShimmerWidget box(120, 40);
    EXPECT_EQ(box.size(), QSize(120, 40));
    EXPECT_FALSE(box.animating());

    box.setPhase(0.5); // the band's brightest line crosses the middle
    QImage image = rendered(box);
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0) << "rounded corner";
    const QRgb middle = image.pixel(60, 20);
    EXPECT_NEAR(qAlpha(middle), 255, 3);
    EXPECT_NEAR(qRed(middle), 0xDB, 2);

    box.setPhase(0.0); // the band has not reached the box yet
    image = rendered(box);
    const QRgb base = image.pixel(60, 20);
    EXPECT_NEAR(qAlpha(base), 0x33, 2);
    EXPECT_NEAR(qRed(base), 0xDB, 2);

    box.show();
    EXPECT_TRUE(box.animating());
    box.hide();
    EXPECT_FALSE(box.animating());
}

TEST(AsyncPaginatedWidgetTest, FollowsTheLatestPageRequest) {
    using Value = state::AsyncValue<int>;
    int retries = 0;
    AsyncPaginatedWidget footer([&] { ++retries; });
    footer.resize(300, 100);
    footer.show();
    struct Case {
        const char *name;
        Value value;
        AsyncPaginatedWidget::Form form;
        int height;
    };
    const std::vector<Case> cases = {
        {"loading", Value::loading(), AsyncPaginatedWidget::Form::loading, 16 + 50 + 16},
        {"failed", Value::error(std::runtime_error("x")), AsyncPaginatedWidget::Form::failed, -1},
        {"page", Value::data(1), AsyncPaginatedWidget::Form::idle, 16},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        footer.setValue(c.value);
        EXPECT_EQ(footer.form(), c.form);
        if (c.height >= 0) {
            EXPECT_EQ(footer.height(), c.height);
        }
        QAbstractButton *reload = nullptr;
        for (auto *b : footer.findChildren<QAbstractButton *>())
            if (b->isVisible() && b->text() == QStringLiteral("Reload")) reload = b;
        EXPECT_EQ(reload != nullptr, c.form == AsyncPaginatedWidget::Form::failed);
        if (reload) {
            QTest::mouseClick(reload, Qt::LeftButton);
            EXPECT_EQ(retries, 1);
        }
    }
}

TEST(PaginationLoadingWidgetTest, SpinnerWithSixteenAboveAndBelow) {
    PaginationLoadingWidget spinner;
    EXPECT_EQ(spinner.sizeHint().height(), 16 + 50 + 16);
}

} // namespace

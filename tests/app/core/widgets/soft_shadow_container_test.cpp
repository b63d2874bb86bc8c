#include <gtest/gtest.h>

#include <QApplication>
#include <QGraphicsDropShadowEffect>
#include <QImage>
#include <QLabel>

#include "core/design_system/app_theme.h"
#include "core/widgets/soft_shadow_container.h"

TEST(SoftShadowContainer, HoldsItsChildOnAWhiteBoxWithTheSoftShadow) {
    AppTheme::apply(*qobject_cast<QApplication *>(QCoreApplication::instance()));
    auto *child = new QLabel(QStringLiteral("inside"));
    SoftShadowContainer box(child, QMargins(16, 12, 16, 12), 12);
    box.resize(200, 80);
    EXPECT_EQ(child->parentWidget(), &box);

    auto *effect = qobject_cast<QGraphicsDropShadowEffect *>(box.graphicsEffect());
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->color(), QColor::fromRgba(0x40E8E8E8));
    EXPECT_EQ(effect->offset(), QPointF(0, 8));

    // A given shadow replaces the default one.
    SoftShadowContainer custom(new QLabel, std::nullopt, std::nullopt,
                               BoxShadow{QColor(Qt::red), QPointF(2, 2), 4, 0});
    EXPECT_EQ(qobject_cast<QGraphicsDropShadowEffect *>(custom.graphicsEffect())->color(), QColor(Qt::red));
}

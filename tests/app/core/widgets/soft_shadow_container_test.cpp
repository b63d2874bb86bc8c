#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPointer>

#include "core/design_system/app_theme.h"
#include "core/widgets/shadow_underlay.h"
#include "core/widgets/soft_shadow_container.h"

namespace {

// The page under a box, grabbed with what lies on it.
QImage grabbed(QWidget &page) {
    return page.grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

TEST(SoftShadowContainer, HoldsItsChildOnAWhiteBoxWithTheSoftShadow) {
    AppTheme::apply(*qobject_cast<QApplication *>(QCoreApplication::instance()));
    auto *child = new QLabel(QStringLiteral("inside"));
    SoftShadowContainer box(child, QMargins(16, 12, 16, 12), 12);
    box.resize(200, 80);
    EXPECT_EQ(child->parentWidget(), &box);
    // No graphics effect: rendering one apart walked the whole window at
    // every paint.
    EXPECT_EQ(box.graphicsEffect(), nullptr);
    EXPECT_EQ(box.shadow().color, QColor::fromRgba(0x40E8E8E8));
    EXPECT_EQ(box.shadow().offset, QPointF(0, 8));

    // A given shadow replaces the default one.
    SoftShadowContainer custom(new QLabel, std::nullopt, std::nullopt,
                               BoxShadow{QColor(Qt::red), QPointF(2, 2), 4, 0});
    EXPECT_EQ(custom.shadow().color, QColor(Qt::red));
}

// The shadow lies behind the box in the box's parent, reaches past its
// edges (further down, where it is offset), follows the box as it moves,
// hides and changes parent, and goes with it.
TEST(SoftShadowContainer, TheShadowLiesBehindTheBoxInItsParentAndFollowsIt) {
    QWidget page;
    page.setAutoFillBackground(true);
    QPalette palette = page.palette();
    palette.setColor(QPalette::Window, Qt::white);
    page.setPalette(palette);
    page.resize(400, 300);
    auto *box = new SoftShadowContainer(new QLabel, QMargins(8, 8, 8, 8), 8,
                                        BoxShadow{QColor(0, 0, 0, 160), QPointF(0, 6), 8, 0}, &page);
    box->setGeometry(100, 100, 200, 60);
    page.show();
    QCoreApplication::processEvents();

    ShadowUnderlay *underlay = box->underlay();
    ASSERT_NE(underlay, nullptr);
    EXPECT_EQ(underlay->parentWidget(), &page);
    EXPECT_TRUE(underlay->isVisible());
    EXPECT_TRUE(underlay->geometry().contains(box->geometry().adjusted(-underlay->reach(), -underlay->reach(),
                                                                       underlay->reach(), underlay->reach())));
    EXPECT_TRUE(underlay->testAttribute(Qt::WA_TransparentForMouseEvents));
    // Behind the box: its children come before the box's.
    EXPECT_LT(page.children().indexOf(underlay), page.children().indexOf(box));

    const auto shade = [&](int x, int y) { return qGray(grabbed(page).pixel(x, y)); };
    const int below = shade(200, 160 + 4);   // just under the box's bottom edge
    const int above = shade(200, 100 - 3);   // just over its top (the offset pulls it down)
    const int far = shade(200, 250);
    EXPECT_LT(below, 235) << "no shadow under the box";
    EXPECT_LT(below, above) << "the offset pulls the shadow down";
    EXPECT_EQ(far, 255);
    EXPECT_EQ(shade(200, 130), 255) << "the box itself is white";

    box->move(100, 20);
    QCoreApplication::processEvents();
    EXPECT_LT(shade(200, 80 + 4), 235) << "the shadow stayed behind";
    EXPECT_EQ(shade(200, 164), 255) << "the old shadow was left";

    box->hide();
    EXPECT_FALSE(underlay->isVisible());
    box->show();
    EXPECT_TRUE(underlay->isVisible());

    QWidget other(&page);
    other.setGeometry(0, 0, 400, 300);
    box->setParent(&other);
    EXPECT_EQ(underlay->parentWidget(), &other);

    const QPointer<ShadowUnderlay> held(underlay);
    delete box;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(held.isNull());
}

} // namespace

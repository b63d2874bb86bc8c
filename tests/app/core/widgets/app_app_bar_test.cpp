#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

#include "core/routes/navigator.h"
#include "core/widgets/app_app_bar.h"
#include "core/widgets/app_icon.h"
#include "state/container.h"
#include "support/recording_router.h"
#include "support/widgets_test_support.h"

using norvelanta::test::RecordingRouter;

namespace {

TEST_F(WidgetsTest, BackIconPopsOrGoesToMainAndMirrorsInArabic) {
    auto router = std::make_shared<RecordingRouter>();
    state::Container container({appRouterProvider.overrideWithValue(std::shared_ptr<AppRouter>(router))});
    AppBackIcon back(container);
    back.resize(48, 48);
    QTest::mouseClick(&back, Qt::LeftButton);
    router->poppable = true;
    QTest::mouseClick(&back, Qt::LeftButton);
    EXPECT_EQ(router->trail(), QStringList({"go /main", "pop"}));

    // The arrow's tip is at the start side: left in English, right in Arabic.
    auto tipOnLeft = [&](Qt::LayoutDirection direction) {
        back.setLayoutDirection(direction);
        const QImage image = back.icon()->grab().toImage();
        int left = 0, right = 0;
        for (int y = 0; y < image.height(); ++y) {
            left += qAlpha(image.pixel(image.width() / 5, y));
            right += qAlpha(image.pixel(image.width() * 4 / 5, y));
        }
        return left > right;
    };
    EXPECT_TRUE(tipOnLeft(Qt::LeftToRight));
    EXPECT_FALSE(tipOnLeft(Qt::RightToLeft));
}

TEST_F(WidgetsTest, AppBarLeadingFollowsShowBackButtonAndTheStack) {
    auto router = std::make_shared<RecordingRouter>();
    state::Container container({appRouterProvider.overrideWithValue(std::shared_ptr<AppRouter>(router))});
    AppAppBar shown(container, new QLabel("Title"), true);
    AppAppBar first(container, new QLabel("Title"), false);
    shown.show();
    first.show();
    router->poppable = true;
    AppAppBar automatic(container, new QLabel("Title"), false, {}, QColor(Qt::yellow));
    automatic.show();
    EXPECT_TRUE(shown.backShown());
    EXPECT_FALSE(first.backShown());
    EXPECT_TRUE(automatic.backShown());
    EXPECT_EQ(shown.height(), 56);
    EXPECT_EQ(shown.backgroundColor().rgba(), 0xFFFFFFFFu);
    EXPECT_EQ(automatic.backgroundColor(), QColor(Qt::yellow));
}

TEST_F(WidgetsTest, AppBarOfAPageKnowsItsPlaceOnlyOnceItIsOnTheStack) {
    // A screen builds its bar before the navigator puts it on the stack.
    state::Container container;
    AppAppBar *bar = nullptr;
    auto page = [&bar, &container](const QString &name) {
        return AppRoute{name, name, [&bar, &container](state::Container &, const RouteRequest &) -> QWidget * {
                            auto *screen = new QWidget;
                            auto *column = new QVBoxLayout(screen);
                            bar = new AppAppBar(container, new QLabel("Title"), false);
                            column->addWidget(bar);
                            return screen;
                        }};
    };
    Navigator navigator(container, {page("/a"), page("/b")}, "/a");
    navigator.resize(300, 200);
    navigator.show();
    EXPECT_FALSE(bar->backShown());
    (void)navigator.push("/b");
    navigator.finishTransitions();
    EXPECT_TRUE(bar->backShown());
    navigator.go("/b");
    navigator.finishTransitions();
    EXPECT_FALSE(bar->backShown());
}

} // namespace

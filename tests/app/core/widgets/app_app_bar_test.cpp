/*
 * Tests the app bar and its back icon against a RecordingRouter, which logs each navigation call
 * as text and reports a pop as possible only once poppable is set. The back icon goes to /main
 * when nothing can be popped and pops otherwise, and its arrow is checked by pixel to point toward
 * the reading start. Bars show back from their own flag or from the stack. They keep fixed margins
 * at each end in either direction.
 */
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
#include "support/text_recorder.h"
#include "support/widgets_test_support.h"

using norvelanta::test::RecordingRouter;

namespace {

TEST_F(WidgetsTest, BackIconPopsOrGoesToMainAndMirrorsInArabic) {
    auto router = std::make_shared<RecordingRouter>();
    state::Container container({appRouterProvider.overrideWithValue(std::shared_ptr<AppRouter>(router))});
    AppBackIcon back(container);
    back.resize(48, 48);
    // poppable is still unset, so this click records "go /main"; the next, after it is set,
    // records "pop".
    QTest::mouseClick(&back, Qt::LeftButton);
    router->poppable = true;
    QTest::mouseClick(&back, Qt::LeftButton);
    EXPECT_EQ(router->trail(), QStringList({"go /main", "pop"}));

    // The arrow's tip is at the start side: left in English, right in Arabic.
    auto tipOnLeft = [&](Qt::LayoutDirection direction) {
        // Sums alpha down the column one fifth across against the one four fifths across; for a
        // 24-pixel-wide image these are columns 4 and 19, and the side with more ink holds the
        // tip.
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

// shown passes true and shows back regardless; first passes false and was shown before poppable
// was set, and still reports no back afterwards, so the answer is not read from the router at each
// call; automatic is built once a pop is possible.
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
    // Without a colour the bar is 56 high and opaque white; a given colour is kept as is.
    EXPECT_EQ(shown.height(), 56);
    EXPECT_EQ(shown.backgroundColor().rgba(), 0xFFFFFFFFu);
    EXPECT_EQ(automatic.backgroundColor(), QColor(Qt::yellow));
}

TEST_F(WidgetsTest, AppBarOfAPageKnowsItsPlaceOnlyOnceItIsOnTheStack) {
    // A screen builds its bar before the navigator puts it on the stack.
    state::Container container;
    // Each build of a page overwrites bar, so it always points at the newest screen's bar.
    AppAppBar *bar = nullptr;
    auto page = [&bar, &container](const QString &name) {
        // The builder ignores the container it is passed and uses the test's own, captured by
        // reference.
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
    // At /a the screen is the only page, so there is nothing to go back to.
    EXPECT_FALSE(bar->backShown());
    (void)navigator.push("/b");
    // The push animates; the bar's place is settled only once transitions finish.
    navigator.finishTransitions();
    EXPECT_TRUE(bar->backShown());
    // go replaces the stack with a freshly built /b, whose bar is again alone and shows no back.
    navigator.go("/b");
    navigator.finishTransitions();
    EXPECT_FALSE(bar->backShown());
}

} // namespace

// The arrow keeps its room at the start and the actions theirs at the end, in
// either direction and after the direction changes; an English title stands
// by the arrow in Arabic too.
TEST_F(WidgetsTest, AppBarKeepsItsMarginsAndTitleByReadingSide) {
    auto router = std::make_shared<RecordingRouter>();
    state::Container container({appRouterProvider.overrideWithValue(std::shared_ptr<AppRouter>(router))});
    auto *title = new QLabel(QStringLiteral("Intro to C"));
    auto *action = new QWidget;
    action->setFixedSize(40, 40);
    AppAppBar bar(container, title, true, {action});
    bar.resize(400, 56);
    bar.show();
    // Back to Arabic last, so the margins are checked after the direction has changed twice.
    for (const Qt::LayoutDirection direction : {Qt::RightToLeft, Qt::LeftToRight, Qt::RightToLeft}) {
        SCOPED_TRACE(direction == Qt::RightToLeft ? "rtl" : "ltr");
        bar.setLayoutDirection(direction);
        // Lets the layout respond to the direction change before geometries are read.
        QCoreApplication::processEvents();
        const QRect back = bar.backIcon()->geometry();
        const QRect end = action->geometry();
        TextRecorder recorder(title->size());
        title->render(&recorder);
        ASSERT_TRUE(recorder.extent());
        // The title's start is the drawn text's right edge in Arabic and its left edge in English;
        // 1.5 allows for fractional glyph extents.
        const qreal titleStart = title->x() + (direction == Qt::RightToLeft ? recorder.extent()->second
                                                                             : recorder.extent()->first);
        if (direction == Qt::RightToLeft) {
            // For example, in a 400-wide bar a back icon whose right edge is at 395 leaves 400 - 1
            // - 395 = 4.
            EXPECT_EQ(bar.width() - 1 - back.right(), 4);
            EXPECT_EQ(end.left(), 8);
            EXPECT_NEAR(titleStart, title->geometry().right() + 1, 1.5);
        } else {
            EXPECT_EQ(back.left(), 4);
            EXPECT_EQ(bar.width() - 1 - end.right(), 8);
            EXPECT_NEAR(titleStart, title->x(), 1.5);
        }
    }
}

/*
 * Tests ScreenFrame, the page shell. It stacks an app bar, an optional header, a body that may sit
 * in a vertical scroll area, and a bottom area that stays pinned. The tests check its margins, its
 * scroll thresholds, the readable column, right-to-left mirroring, how a click drops focus, what
 * assistive technology reads, and Enter pressing the main button. Each test applies AppTheme
 * first, because the pixel offsets it checks depend on the themed sizes. Layout direction is reset
 * afterwards because it is set for the whole application.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include "core/design_system/app_theme.h"
#include "core/routes/navigator.h"
#include "core/widgets/app_app_bar.h"
#include "core/widgets/app_buttons.h"
#include "core/widgets/app_text_form_field.h"
#include "core/widgets/screen_frame.h"
#include "state/container.h"

namespace {

class ScreenFrameTest : public ::testing::Test {
protected:
    void SetUp() override { AppTheme::apply(*qobject_cast<QApplication *>(QCoreApplication::instance())); }
    // QApplication::setLayoutDirection is global, so a right-to-left run would otherwise leak into
    // later tests.
    void TearDown() override { QApplication::setLayoutDirection(Qt::LeftToRight); }

    // A body that asks for exactly this much room.
    static QWidget *block(int height) {
        // Only the height is fixed, so the frame is free to set the width, which the tests then
        // check.
        auto *body = new QWidget;
        body->setFixedHeight(height);
        return body;
    }

    static QRect inFrame(const QWidget *widget, const ScreenFrame &frame) {
        // Maps the widget's origin into frame coordinates and keeps its size, so rectangles from
        // different nesting depths can be compared.
        return QRect(widget->mapTo(&frame, QPoint(0, 0)), widget->size());
    }

    state::Container container;
};

TEST_F(ScreenFrameTest, TheBarShowsTheArrowOnlyWhenAPageIsBelowUnlessForced) {
    struct Case {
        const char *name;
        bool forced;
        bool pushed;
        bool arrow;
    };
    // The arrow shows when a page lies below on the stack, or when the third AppAppBar argument
    // forces it on the first route.
    for (const Case &c : {Case{"first route", false, false, false}, Case{"page below", false, true, true},
                          Case{"forced on the first route", true, false, true}}) {
        ScreenFrame *shown = nullptr;
        const auto page = [&](const QString &name) {
            // Each build of a route makes a new frame and records it in shown, so after a push
            // shown is the page on top. The lambda captures c and shown by reference and is only
            // used within this iteration.
            return AppRoute{name, name, [&](state::Container &routeContainer, const RouteRequest &) -> QWidget * {
                                shown = new ScreenFrame;
                                shown->setAppBar(new AppAppBar(routeContainer, new QLabel("Title"), c.forced));
                                shown->setBody(block(40));
                                return shown;
                            }};
        };
        Navigator navigator(container, {page("/a"), page("/b")}, "/a");
        navigator.resize(320, 480);
        navigator.show();
        if (c.pushed) {
            (void)navigator.push("/b");
            // Finishes the push animation so the page on top is laid out before it is measured.
            navigator.finishTransitions();
        }
        ASSERT_NE(shown, nullptr) << c.name;
        ASSERT_NE(shown->appBar(), nullptr) << c.name;
        EXPECT_EQ(shown->appBar()->backShown(), c.arrow) << c.name;
        EXPECT_EQ(shown->appBar()->backIcon()->isVisible(), c.arrow) << c.name;
        // The bar sits on top, the body right under it.
        EXPECT_EQ(inFrame(shown->appBar(), *shown).top(), 0) << c.name;
        // The body's scroll area starts directly under the bar.
        EXPECT_EQ(inFrame(shown->scrollArea(), *shown).top(), shown->appBar()->height()) << c.name;
    }
}

TEST_F(ScreenFrameTest, TheBodyScrollsOnlyWhenItIsTallerThanTheRoom) {
    struct Case {
        int bodyHeight;
        bool scrolls;
    };
    // 400 high with margins 24 + 24: room for a body of 352.
    for (const Case &c : {Case{200, false}, Case{352, false}, Case{353, true}, Case{900, true}}) {
        ScreenFrame frame;
        QWidget *body = block(c.bodyHeight);
        frame.setBody(body);
        frame.resize(300, 400);
        frame.show();
        QCoreApplication::processEvents();
        QScrollArea *scroll = frame.scrollArea();
        ASSERT_NE(scroll, nullptr);
        EXPECT_EQ(scroll->verticalScrollBar()->isVisible(), c.scrolls) << c.bodyHeight;
        EXPECT_EQ(scroll->verticalScrollBar()->maximum() > 0, c.scrolls) << c.bodyHeight;
        if (c.scrolls) {
            EXPECT_EQ(scroll->verticalScrollBar()->maximum(), c.bodyHeight + 48 - 400);
        }
        EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible()) << c.bodyHeight;
        EXPECT_EQ(scroll->horizontalScrollBar()->maximum(), 0) << c.bodyHeight;
        // Fitted to the width within the side margins, scrolled or not.
        EXPECT_EQ(inFrame(body, frame).left(), 16) << c.bodyHeight;
        EXPECT_EQ(body->width(), scroll->viewport()->width() - 32) << c.bodyHeight;
    }

    ScreenFrame still;
    QWidget *body = block(900);
    // With Scrolling::None no QScrollArea is created, and the custom margins put the body at (24,
    // 16).
    still.setBody(body, {.side = 24, .top = 16, .bottom = 8}, ScreenFrame::Scrolling::None);
    still.resize(300, 400);
    still.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(still.scrollArea(), nullptr);
    EXPECT_EQ(still.findChild<QScrollArea *>(), nullptr);
    EXPECT_EQ(still.body(), body);
    EXPECT_EQ(inFrame(body, still).topLeft(), QPoint(24, 16));
}

TEST_F(ScreenFrameTest, HeaderAndBottomAreaStayInViewWhileTheBodyScrolls) {
    ScreenFrame frame;
    frame.setAppBar(new AppAppBar(container, new QLabel("Title"), true));
    QWidget *body = block(2000);
    frame.setBody(body);
    // Set after the body, it still goes above it.
    QWidget *header = block(40);
    frame.setHeader(header);
    auto *action = new QLabel("Save");
    action->setFixedHeight(48);
    frame.setBottomArea(action);
    frame.resize(320, 600);
    frame.show();
    QCoreApplication::processEvents();

    QScrollBar *bar = frame.scrollArea()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    // 320 - 32 = 288 wide, and 600 - 16 - 48 = 536 from the top, so the bottom area sits 16 above
    // the frame's lower edge.
    const QRect expected(16, 600 - 16 - 48, 320 - 32, 48);
    // Checked at the top, the middle and the end of the scroll range. The bottom area and header
    // must not move, and visibleRegion shows nothing covers the bottom area.
    for (int value : {0, bar->maximum() / 2, bar->maximum()}) {
        bar->setValue(value);
        QCoreApplication::processEvents();
        EXPECT_EQ(frame.bottomArea(), action);
        EXPECT_EQ(inFrame(action, frame), expected) << value;
        EXPECT_EQ(action->visibleRegion(), QRegion(action->rect())) << value;
        // The scrolled body ends above it (its top margin of 8 between).
        EXPECT_EQ(inFrame(frame.scrollArea(), frame).bottom(), expected.top() - 8 - 1) << value;
        EXPECT_EQ(inFrame(header, frame), QRect(16, 56 + 16, 320 - 32, 40)) << value;
        EXPECT_EQ(inFrame(frame.scrollArea(), frame).top(), 56 + 16 + 40 + 8) << value;
        // 120 is the scroll area's top and 24 the body's top margin inside it, so the body moves
        // up by exactly the scroll value.
        EXPECT_EQ(inFrame(body, frame).top(), 56 + 16 + 40 + 8 + 24 - value) << value;
    }
}

TEST_F(ScreenFrameTest, AClickOutsideAFieldTakesTheFocusAway) {
    // Runs the same clicks with and without a scroll area, so focus is dropped in both layouts.
    for (ScreenFrame::Scrolling scrolling : {ScreenFrame::Scrolling::Vertical, ScreenFrame::Scrolling::None}) {
        const bool scrolls = scrolling == ScreenFrame::Scrolling::Vertical;
        ScreenFrame frame;
        auto *title = new QLabel("Title");
        frame.setAppBar(new AppAppBar(container, title, true));
        auto *body = new QWidget;
        QVBoxLayout *column = ScreenFrame::columnLayout(body);
        auto *field = new QLineEdit(body);
        auto *label = new QLabel("Some text", body);
        column->addWidget(field);
        column->addWidget(label);
        column->addStretch(1);
        frame.setBody(body, {}, scrolling);
        auto *note = new QLabel("Below");
        frame.setBottomArea(note);
        frame.resize(320, 480);
        frame.show();
        frame.activateWindow();
        // The window must really be active, or setFocus would not give the field focus and the
        // checks would prove nothing.
        QApplication::setActiveWindow(&frame);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));

        struct Target {
            const char *name;
            QWidget *widget;
            QPoint at;
        };
        // Each target is a different spot away from the field: body text, the margin widget two
        // parents above the body, empty body space, the bar's title and the bottom area.
        for (const Target &t : {Target{"a label of the body", label, label->rect().center()},
                                // The body sits in its column, the column in its margins.
                                Target{"the body's margin", body->parentWidget()->parentWidget(), QPoint(4, 4)},
                                Target{"the body's free room", body, QPoint(150, 300)},
                                Target{"the bar's title", title, title->rect().center()},
                                Target{"the bottom area", note, note->rect().center()}}) {
            field->setFocus();
            ASSERT_TRUE(field->hasFocus()) << t.name;
            QTest::mouseClick(t.widget, Qt::LeftButton, {}, t.at);
            EXPECT_FALSE(field->hasFocus()) << t.name << (scrolls ? " scrolling" : " still");
        }
        // A click on the field itself keeps it.
        field->setFocus();
        // A click on the field itself does not count as outside.
        QTest::mouseClick(field, Qt::LeftButton);
        EXPECT_TRUE(field->hasFocus());
    }
}

// The frame and its scrolling body take a click's focus, never Tab's:
// assistive technology reads them as panes named by their first line, not
// as controls to go to.
TEST_F(ScreenFrameTest, TheFrameAndItsScrollingBodyAreNamedPanesNotFocusStops) {
    // The frame is read under the bar's title and the scroll area under its first label, both as a
    // Pane that cannot take focus.
    ScreenFrame frame;
    frame.setAppBar(new AppAppBar(container, new QLabel("Checkout"), true));
    auto *body = new QWidget;
    ScreenFrame::columnLayout(body)->addWidget(new QLabel("Order summary", body));
    frame.setBody(body, {}, ScreenFrame::Scrolling::Vertical);
    frame.resize(320, 480);
    frame.show();
    auto *scroll = frame.findChild<QScrollArea *>();
    ASSERT_NE(scroll, nullptr);
    for (const auto &[widget, name] : {std::pair<QWidget *, QString>{&frame, QStringLiteral("Checkout")},
                                       std::pair<QWidget *, QString>{scroll, QStringLiteral("Order summary")}}) {
        SCOPED_TRACE(name.toStdString());
        QAccessibleInterface *read = QAccessible::queryAccessibleInterface(widget);
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->role(), QAccessible::Pane);
        EXPECT_EQ(read->text(QAccessible::Name), name);
        EXPECT_FALSE(read->state().focusable);
    }
}

TEST_F(ScreenFrameTest, MirrorsInRightToLeft) {
    for (Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        const bool rtl = direction == Qt::RightToLeft;
        // Set for the whole application so the frame and its children pick it up when built.
        // TearDown restores it.
        QApplication::setLayoutDirection(direction);
        ScreenFrame frame;
        auto *title = new QLabel("Title");
        auto *action = new QLabel("Act");
        // The fourth AppAppBar argument holds the bar's action widgets.
        frame.setAppBar(new AppAppBar(container, title, true, {action}));
        frame.setBody(block(100));
        // The bottom area's first widget stands at the start of the line.
        auto *bottom = new QWidget;
        auto *row = new QHBoxLayout(bottom);
        row->setContentsMargins(0, 0, 0, 0);
        auto *first = new QLabel("First");
        first->setFixedWidth(60);
        row->addWidget(first);
        row->addStretch(1);
        frame.setBottomArea(bottom);
        frame.resize(320, 480);
        frame.show();
        QCoreApplication::processEvents();

        const QRect arrow = inFrame(frame.appBar()->backIcon(), frame);
        const QRect titleRect = inFrame(title, frame);
        const QRect actionRect = inFrame(action, frame);
        const QRect firstRect = inFrame(first, frame);
        ASSERT_TRUE(frame.appBar()->backShown());
        EXPECT_EQ(frame.layoutDirection(), direction);
        if (rtl) {
            EXPECT_GT(arrow.left(), titleRect.right());
            EXPECT_LT(actionRect.right(), titleRect.left());
            // In right-to-left the bottom area's first widget ends at 320 - 16 - 1 = 303,
            // mirroring the left edge of 16 used in left-to-right.
            EXPECT_EQ(firstRect.right(), 320 - 16 - 1);
        } else {
            EXPECT_LT(arrow.right(), titleRect.left());
            EXPECT_GT(actionRect.left(), titleRect.right());
            EXPECT_EQ(firstRect.left(), 16);
        }
    }
}

TEST_F(ScreenFrameTest, AReadableColumnKeepsBodyAndBottomAreaCentredAtAnyWidth) {
    // The rule holds whether it comes before the parts or after them.
    for (bool setFirst : {true, false}) {
        SCOPED_TRACE(setFirst ? "set first" : "set last");
        ScreenFrame frame;
        frame.setAppBar(new AppAppBar(container, new QLabel("Title"), true));
        if (setFirst) frame.setContentWidth(ScreenFrame::ContentWidth::ReadableColumn);
        QWidget *body = block(100);
        frame.setBody(body);
        auto *action = new QLabel("Save");
        action->setFixedHeight(48);
        frame.setBottomArea(action);
        if (!setFirst) frame.setContentWidth(ScreenFrame::ContentWidth::ReadableColumn);
        frame.show();
        for (int width : {1280, 800, 390}) {
            SCOPED_TRACE(width);
            frame.resize(width, 600);
            QCoreApplication::processEvents();
            // The column is kReadableColumnWidth, or narrower when that would leave less than 16
            // on each side. For example, if the constant is over 358, at 390 the column is 358 and
            // starts at (390 - 358) / 2 = 16.
            const int column = qMin(ScreenFrame::kReadableColumnWidth, width - 32);
            const QRect expected((width - column) / 2, 0, column, 0);
            for (QWidget *part : {body, static_cast<QWidget *>(action)}) {
                EXPECT_EQ(inFrame(part, frame).width(), column);
                // Integer halving of an odd leftover can move the column by one pixel, hence the
                // tolerance of 1.
                EXPECT_LE(qAbs(inFrame(part, frame).left() - expected.left()), 1);
            }
            // The bar spans the window.
            EXPECT_EQ(frame.appBar()->width(), width);
        }
        frame.setContentWidth(ScreenFrame::ContentWidth::Full);
        QCoreApplication::processEvents();
        // Going back to Full after the last width of 390 fills the window less the side margins:
        // 390 - 32 = 358.
        EXPECT_EQ(inFrame(body, frame).width(), 390 - 32);
    }
}

TEST_F(ScreenFrameTest, EnterInTheLastFieldPressesTheMainButtonWhileItIsEnabled) {
    ScreenFrame frame;
    auto *body = new QWidget;
    QVBoxLayout *column = ScreenFrame::columnLayout(body);
    auto *first = new AppTextFormField({.textInputAction = TextInputAction::next}, body);
    auto *last = new AppTextFormField({.textInputAction = TextInputAction::done}, body);
    column->addWidget(first);
    column->addWidget(last);
    frame.setBody(body);
    int pressed = 0;
    auto *button = new AppFilledButton("Save", [&pressed] { ++pressed; });
    frame.setBottomArea(button);
    frame.setMainButton(button);
    frame.pressMainButtonOnEnter(last);
    frame.resize(320, 480);
    frame.show();
    EXPECT_EQ(frame.mainButton(), button);

    // Return in the first field, whose action is next, does not press the button. Only the field
    // passed to pressMainButtonOnEnter does.
    QTest::keyClick(first->editor(), Qt::Key_Return);
    EXPECT_EQ(pressed, 0);
    QTest::keyClick(last->editor(), Qt::Key_Return);
    EXPECT_EQ(pressed, 1);
    button->setEnabled(false);
    // With the main button disabled, Enter from the last field no longer presses it. Both Return
    // and Enter are covered.
    QTest::keyClick(last->editor(), Qt::Key_Enter);
    EXPECT_EQ(pressed, 1);
}

} // namespace

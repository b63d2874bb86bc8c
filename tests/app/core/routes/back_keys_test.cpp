// The back rule of the keyboard and the mouse on pushed screens: what the app
// bar's arrow does, unless a focused widget takes the key first.

#include <gtest/gtest.h>

#include <functional>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>
#include <QVBoxLayout>

#include "core/routes/navigator.h"
#include "core/widgets/app_app_bar.h"
#include "core/widgets/screen_frame.h"
#include "state/container.h"
#include "support/navigation_test_support.h"

namespace {

// A pushed screen as the app builds one: an app bar and a field in the body.
class BarScreen : public ScreenFrame {
public:
    explicit BarScreen(state::Container &container) {
        setAppBar(new AppAppBar(container, new QLabel(QStringLiteral("title")), false));
        auto *body = new QWidget;
        field = new QLineEdit(body);
        ScreenFrame::columnLayout(body)->addWidget(field);
        setBody(body);
    }
    QLineEdit *field;
};

// A widget that keeps Esc for itself, as a video in full screen does.
class EscTaker : public QLineEdit {
public:
    int taken = 0;

protected:
    void keyPressEvent(QKeyEvent *event) override {
        if (event->key() == Qt::Key_Escape) {
            ++taken;
            event->accept();
            return;
        }
        QLineEdit::keyPressEvent(event);
    }
};

struct BackPress {
    const char *name;
    std::function<void(QWidget *)> press;
};

void key(QWidget *w, Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
    QTest::keyClick(w, k, m);
}

void mouseBack(QWidget *w) {
    const QPointF at = QRectF(w->rect()).center();
    QMouseEvent press(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::BackButton, Qt::BackButton,
                      Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), Qt::BackButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(w, &release);
}

const BackPress kBackPresses[] = {
    {"Esc", [](QWidget *w) { key(w, Qt::Key_Escape); }},
    {"Alt+Left", [](QWidget *w) { key(w, Qt::Key_Left, Qt::AltModifier); }},
    {"the back key", [](QWidget *w) { key(w, Qt::Key_Back); }},
    {"the mouse's back button", mouseBack},
};

class BackKeysTest : public ::testing::Test {
protected:
    BackKeysTest()
        : navigator(container,
                    {labelRoute("/home"), screenRoute<BarScreen>("/screen"), screenRoute<BarScreen>("/other")},
                    QStringLiteral("/home")) {
        navigator.resize(400, 300);
        navigator.show();
        navigator.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&navigator));
    }

    BarScreen *pushScreen(const char *name = "/screen") {
        (void)navigator.push(QString::fromLatin1(name));
        navigator.finishTransitions();
        flushDeletes();
        return dynamic_cast<BarScreen *>(navigator.currentPage());
    }

    state::Container container;
    Navigator navigator;
};

TEST_F(BackKeysTest, EachBackPressOnAPushedScreenDoesWhatItsArrowDoes) {
    for (const BackPress &back : kBackPresses) {
        SCOPED_TRACE(back.name);
        BarScreen *screen = pushScreen();
        ASSERT_NE(screen, nullptr);
        ASSERT_TRUE(screen->appBar()->backShown());
        // The screen opens with the keyboard inside it: no click first.
        ASSERT_TRUE(screen->isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == screen);
        back.press(QApplication::focusWidget());
        EXPECT_EQ(navigator.currentName(), "/home");
        navigator.finishTransitions();
        flushDeletes();

        // From a field inside the body as well; two screens deep, one goes.
        pushScreen();
        screen = pushScreen("/other");
        screen->field->setFocus();
        back.press(screen->field);
        EXPECT_EQ(navigator.currentName(), "/screen");
        EXPECT_EQ(navigator.pageCount(), 2);
        navigator.pop();
        navigator.finishTransitions();
        flushDeletes();
    }
}

TEST_F(BackKeysTest, TheFirstPageHasNoArrowAndBackPressesDoNothing) {
    for (const BackPress &back : kBackPresses) {
        SCOPED_TRACE(back.name);
        back.press(navigator.currentPage());
        EXPECT_EQ(navigator.pageCount(), 1);
        EXPECT_EQ(navigator.currentName(), "/home");
    }
}

// A first page whose bar hides its arrow: the arrow would go to "/main",
// so a back press that pressed it rebuilt the page.
TEST(BackKeysFirstPage, AHiddenArrowIsNotPressedAndTheMouseButtonIsPassedOn) {
    state::Container container;
    Navigator navigator(container, {screenRoute<BarScreen>("/screen"), labelRoute("/main")}, QStringLiteral("/screen"));
    navigator.resize(400, 300);
    navigator.show();
    navigator.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&navigator));
    auto *first = dynamic_cast<BarScreen *>(navigator.currentPage());
    ASSERT_NE(first, nullptr);
    ASSERT_FALSE(first->appBar()->backShown());
    first->field->setFocus();
    for (const BackPress &back : kBackPresses) {
        SCOPED_TRACE(back.name);
        back.press(first->field);
        navigator.finishTransitions();
        EXPECT_EQ(navigator.currentPage(), first);
        EXPECT_EQ(navigator.pageCount(), 1);
    }

    // The widget under the pointer gets the mouse's back button when there
    // is nothing to go back to.
    struct BackButtonTaker : QWidget {
        int presses = 0;
        int releases = 0;
        void mousePressEvent(QMouseEvent *event) override { presses += event->button() == Qt::BackButton; }
        void mouseReleaseEvent(QMouseEvent *event) override { releases += event->button() == Qt::BackButton; }
    };
    auto *taker = new BackButtonTaker;
    first->body()->layout()->addWidget(taker);
    taker->show();
    mouseBack(taker);
    EXPECT_EQ(taker->presses, 1);
    EXPECT_EQ(taker->releases, 1);
    // With a page to go back to, the button is the navigator's alone.
    (void)navigator.push(QStringLiteral("/screen"));
    navigator.finishTransitions();
    auto *second = dynamic_cast<BarScreen *>(navigator.currentPage());
    ASSERT_NE(second, nullptr);
    auto *covered = new BackButtonTaker;
    second->body()->layout()->addWidget(covered);
    covered->show();
    mouseBack(covered);
    EXPECT_EQ(navigator.currentPage(), first);
    EXPECT_EQ(covered->presses + covered->releases, 0);
}

TEST_F(BackKeysTest, AFocusedWidgetThatTakesEscKeepsThePage) {
    BarScreen *screen = pushScreen();
    auto *taker = new EscTaker;
    screen->body()->layout()->addWidget(taker);
    taker->setFocus();
    key(taker, Qt::Key_Escape);
    EXPECT_EQ(taker->taken, 1);
    EXPECT_EQ(navigator.currentName(), "/screen");
    // The keys it does not take still go back.
    key(taker, Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(navigator.currentName(), "/home");
}

TEST_F(BackKeysTest, BackPressesOnASheetCloseTheSheetOnly) {
    pushScreen();
    for (const BackPress &back : kBackPresses) {
        SCOPED_TRACE(back.name);
        auto *content = new QLabel(QStringLiteral("sheet"));
        auto outcome = track(navigator.pushOverlay(content, OverlayOptions{.placement = OverlayOptions::Placement::Bottom}));
        navigator.finishTransitions();
        back.press(QApplication::focusWidget());
        EXPECT_TRUE(outcome->done);
        EXPECT_EQ(navigator.currentName(), "/screen");
        navigator.finishTransitions();
        flushDeletes();
    }
    // A dialog that must be answered stays, and so does its page.
    auto locked = track(navigator.pushOverlay(new QLabel(QStringLiteral("dialog")),
                                              OverlayOptions{.barrierDismissible = false}));
    navigator.finishTransitions();
    for (const BackPress &back : kBackPresses)
        back.press(QApplication::focusWidget());
    EXPECT_FALSE(locked->done);
    EXPECT_EQ(navigator.pageCount(), 3);
}

} // namespace

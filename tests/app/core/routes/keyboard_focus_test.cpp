// The keyboard on the navigator's pages: the focus mark, Enter and Space on
// buttons, Tab kept within the page on top, dialogs that take the keys.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include "core/routes/keyboard_focus.h"
#include "core/routes/navigator.h"
#include "core/widgets/confirmation_dialog.h"
#include "core/widgets/screen_frame.h"
#include "generated/l10n/app_localizations.h"
#include "state/container.h"
#include "support/focus_walk.h"
#include "support/navigation_test_support.h"

namespace {

using norvelanta::test::tabWalk;

// A form: a field (the first), a button, another button in one row with it.
class FormScreen : public ScreenFrame {
public:
    explicit FormScreen(state::Container &) {
        auto *body = new QWidget;
        auto *column = ScreenFrame::columnLayout(body);
        field = new QLineEdit(body);
        column->addWidget(field);
        auto *row = new QHBoxLayout;
        first = new QPushButton(QStringLiteral("first"), body);
        second = new QPushButton(QStringLiteral("second"), body);
        row->addWidget(first);
        row->addWidget(second);
        column->addLayout(row);
        setBody(body);
        setFirstField(field);
    }
    QLineEdit *field;
    QPushButton *first;
    QPushButton *second;
};

class KeyboardFocusTest : public ::testing::Test {
protected:
    KeyboardFocusTest()
        : navigator(container, {screenRoute<FormScreen>("/form"), screenRoute<FormScreen>("/next")},
                    QStringLiteral("/form")) {
        AppLocalizations::load(QStringLiteral("en"));
        navigator.resize(400, 300);
        navigator.show();
        navigator.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&navigator));
    }
    FormScreen *form() const { return dynamic_cast<FormScreen *>(navigator.currentPage()); }
    QWidget *markOn() const {
        auto *focus = navigator.findChild<KeyboardFocus *>();
        return focus != nullptr ? focus->markedWidget() : nullptr;
    }

    state::Container container;
    Navigator navigator;
};

TEST_F(KeyboardFocusTest, TheFirstFieldTakesTheFocusWhenTheFormOpens) {
    EXPECT_EQ(QApplication::focusWidget(), form()->field);
    (void)navigator.push(QStringLiteral("/next"));
    navigator.finishTransitions();
    EXPECT_EQ(QApplication::focusWidget(), form()->field);
    // Typed text lands in it at once.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("ab"));
    EXPECT_EQ(form()->field->text(), "ab");
}

TEST_F(KeyboardFocusTest, TheMarkFollowsTheKeyboardNotTheMouse) {
    FormScreen *screen = form();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), screen->first);
    ASSERT_EQ(markOn(), screen->first);
    QWidget *mark = navigator.findChild<KeyboardFocus *>()->mark();
    EXPECT_TRUE(mark->isVisible());
    EXPECT_EQ(mark->geometry(), screen->first->rect());
    EXPECT_TRUE(mark->testAttribute(Qt::WA_TransparentForMouseEvents));

    QTest::keyClick(screen->first, Qt::Key_Tab);
    EXPECT_EQ(markOn(), screen->second);
    // A click moves the focus without a mark.
    QTest::mouseClick(screen->first, Qt::LeftButton);
    EXPECT_EQ(QApplication::focusWidget(), screen->first);
    EXPECT_EQ(markOn(), nullptr);
    // A text field shows its own focus.
    QTest::keyClick(screen->first, Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), screen->field);
    EXPECT_EQ(markOn(), nullptr);
}

TEST_F(KeyboardFocusTest, EnterAndSpacePressTheFocusedButton) {
    FormScreen *screen = form();
    QSignalSpy clicks(screen->first, &QPushButton::clicked);
    screen->first->setFocus(Qt::TabFocusReason);
    QTest::keyClick(screen->first, Qt::Key_Return);
    QTest::keyClick(screen->first, Qt::Key_Enter, Qt::KeypadModifier);
    QTest::keyClick(screen->first, Qt::Key_Space);
    EXPECT_EQ(clicks.count(), 3);
    screen->first->setEnabled(false);
    QTest::keyClick(screen->first, Qt::Key_Return);
    EXPECT_EQ(clicks.count(), 3);
}

TEST_F(KeyboardFocusTest, TabGoesRoundThePageOnTopOnlyBothWays) {
    (void)navigator.push(QStringLiteral("/next"));
    navigator.finishTransitions();
    FormScreen *screen = form();
    const QList<QWidget *> expected{screen->first, screen->second, screen->field};
    EXPECT_EQ(tabWalk(true), expected);
    // The walk ends where it began, on the first button.
    const QList<QWidget *> back{screen->field, screen->second, screen->first};
    EXPECT_EQ(tabWalk(false), back);
}

TEST_F(KeyboardFocusTest, ADialogTakesTheKeysEnterConfirmsEscCancels) {
    for (const bool confirm : {true, false}) {
        SCOPED_TRACE(confirm ? "Enter" : "Esc");
        int confirmed = 0;
        ASSERT_TRUE(ConfirmationDialog::open(
            form(),
            {[](const AppLocalizations &) { return QStringLiteral("Title"); },
             [](const AppLocalizations &) { return QStringLiteral("Sure?"); },
             [](const AppLocalizations &) { return QStringLiteral("Cancel"); },
             [](const AppLocalizations &) { return QStringLiteral("Yes"); }},
            Qt::red, [&] { ++confirmed; }));
        navigator.finishTransitions();
        auto *dialog = navigator.currentPage()->findChild<ConfirmationDialog *>();
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(dialog->isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == dialog);
        // Tab keeps to the dialog's two buttons.
        const QList<QWidget *> walk = tabWalk(true);
        for (QWidget *w : walk)
            EXPECT_TRUE(dialog->isAncestorOf(w));
        dialog->setFocus();
        QTest::keyClick(dialog, confirm ? Qt::Key_Return : Qt::Key_Escape);
        navigator.finishTransitions();
        flushDeletes();
        EXPECT_EQ(confirmed, confirm ? 1 : 0);
        EXPECT_EQ(navigator.pageCount(), 1);
    }
}

} // namespace

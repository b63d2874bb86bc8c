// The keyboard on the navigator's pages: the focus mark, Enter and Space on
// buttons, Tab kept within the page on top, dialogs that take the keys.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include "core/design_system/app_theme.h"
#include "core/player/custom_video_controls.h"
#include "core/providers/storage_providers.h"
#include "core/routes/keyboard_focus.h"
#include "core/routes/navigator.h"
#include "core/widgets/app_buttons.h"
#include "core/widgets/confirmation_dialog.h"
#include "core/widgets/screen_frame.h"
#include "features/courses/presentation/widgets/section_expansion_tile.h"
#include "features/localization/presentation/language_drop_down_button.h"
#include "generated/l10n/app_localizations.h"
#include "state/clock_provider.h"
#include "state/container.h"
#include "support/contrast.h"
#include "support/focus_walk.h"
#include "support/navigation_test_support.h"

namespace {

using norvelanta::test::contrast;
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
        AppTheme::apply(*qApp);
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
    KeyboardFocus *focus = navigator.findChild<KeyboardFocus *>();
    QWidget *mark = focus->mark();
    EXPECT_TRUE(mark->isVisible());
    // Round the button, just outside its edge.
    EXPECT_EQ(focus->ringRect(), screen->first->rect().adjusted(-4, -4, 4, 4));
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

// A button as big as the row that holds it: the ring lives in the nearest
// ancestor with room and goes with the button when the row moves.
TEST_F(KeyboardFocusTest, TheMarkGoesWithTheControlWhenWhatHoldsItMoves) {
    QWidget *body = form()->body();
    auto *row = new QWidget(body);
    row->setGeometry(40, 120, 160, 48);
    auto *button = new QPushButton(QStringLiteral("row"), row);
    button->setGeometry(row->rect());
    row->show();
    button->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(markOn(), button);
    KeyboardFocus *focus = navigator.findChild<KeyboardFocus *>();
    EXPECT_EQ(focus->mark()->parentWidget(), body);
    const QRect ring = button->rect().adjusted(-4, -4, 4, 4);
    EXPECT_EQ(focus->ringRect(), ring);
    row->move(60, 90);
    EXPECT_EQ(focus->ringRect(), ring);
    EXPECT_EQ(focus->mark()->geometry().topLeft(), QPoint(56, 86));
    // And with its size.
    button->resize(100, 30);
    EXPECT_EQ(focus->mark()->geometry(), QRect(56, 86, 108, 38));
    // Gone with the button.
    delete button;
    EXPECT_EQ(markOn(), nullptr);
    EXPECT_EQ(focus->mark(), nullptr);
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

TEST_F(KeyboardFocusTest, AHeldEnterPressesTheButtonOnce) {
    FormScreen *screen = form();
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        SCOPED_TRACE(key == Qt::Key_Return ? "Return" : "Enter");
        QSignalSpy clicks(screen->first, &QPushButton::clicked);
        screen->first->setFocus(Qt::TabFocusReason);
        for (int i = 0; i < 5; ++i) {
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QStringLiteral("\r"), /*autorep=*/i > 0);
            QApplication::sendEvent(screen->first, &press);
        }
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QStringLiteral("\r"));
        QApplication::sendEvent(screen->first, &release);
        EXPECT_EQ(clicks.count(), 1);
    }
}

// A click that makes its button go ("Mark all as read" hides itself,
// Retry is replaced by the content): Qt moves the focus on, and that move
// is not the keyboard's.
TEST_F(KeyboardFocusTest, AClickThatRemovesItsButtonLeavesNoMark) {
    const struct {
        const char *name;
        std::function<void(QPushButton *)> remove;
    } removals[] = {
        {"hidden", [](QPushButton *b) { b->hide(); }},
        {"deleted", [](QPushButton *b) { b->deleteLater(); }},
    };
    for (const auto &removal : removals) {
        SCOPED_TRACE(removal.name);
        (void)navigator.push(QStringLiteral("/next"));
        navigator.finishTransitions();
        FormScreen *screen = form();
        // Qt hands the focus on to the page's first stop, as to a back arrow.
        screen->field->setEnabled(false);
        QPushButton *button = screen->first;
        QObject::connect(button, &QPushButton::clicked, button, [button, &removal] { removal.remove(button); });
        QTest::mouseClick(button, Qt::LeftButton);
        flushDeletes();
        EXPECT_EQ(markOn(), nullptr);
        // The keyboard still marks the button it goes to.
        screen->field->setEnabled(true);
        QWidget *from = QApplication::focusWidget();
        QTest::keyClick(from != nullptr ? from : &navigator, Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), screen->field);
        QTest::keyClick(screen->field, Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), screen->second);
        EXPECT_EQ(markOn(), screen->second);
        navigator.pop();
        navigator.finishTransitions();
        flushDeletes();
    }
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

// A control with a fill of its own, rounded as the app's are.
class Swatch : public QPushButton {
public:
    Swatch(QColor fill, QWidget *parent) : QPushButton(parent), m_fill(fill) { setFixedSize(160, 48); }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_fill);
        painter.drawRoundedRect(QRectF(rect()), 10, 10);
    }

private:
    QColor m_fill;
};

// The ring, from a grab of the focused control against one of it
// unfocused: among the pixels it changed, the best contrast with the
// control's fill and with the page must each reach 3:1.
TEST_F(KeyboardFocusTest, TheMarkStandsOutOnTheFillAndOnThePage) {
    // The video's controls lie dimmed over the picture: over a dark frame
    // and over a bright one. They stay shown: their clock does not run.
    state::Container video{{state::clockProvider.overrideWithValue(
        std::static_pointer_cast<state::Clock>(std::make_shared<state::FakeClock>()))}};
    const auto seekSlider = [&video](QWidget *body) -> QWidget * {
        auto *controls = new CustomVideoControls(video, nullptr, {}, body);
        controls->setGeometry(body->rect());
        controls->show();
        return controls->seekSlider();
    };
    const auto volumeSlider = [&video](QWidget *body) -> QWidget * {
        auto *controls = new CustomVideoControls(video, nullptr, {}, body);
        controls->setGeometry(body->rect());
        controls->show();
        return controls->volumeSlider();
    };
    const auto filled = [](QWidget *body) -> QWidget * {
        return new AppFilledButton(QStringLiteral("Next"), [] {}, body);
    };
    const auto swatch = [](QColor fill) {
        return [fill](QWidget *body) -> QWidget * { return new Swatch(fill, body); };
    };
    const struct {
        const char *name;
        QColor page;
        std::function<QWidget *(QWidget *)> make;
        bool placed; // false: laid out by what made it
    } cases[] = {
        {"filled primary button", Qt::white, filled, true},
        {"outlined button", Qt::white, swatch(Qt::white), true},
        {"banner", AppTheme::primary(), swatch(AppTheme::primary().lighter(130)), true},
        {"card", QColor(0xF5, 0xF5, 0xF5), swatch(Qt::white), true},
        {"video controls", Qt::black, swatch(QColor(0x1E, 0x1E, 0x1E)), true},
        {"seek bar over a dark frame", Qt::black, seekSlider, false},
        {"seek bar over a bright frame", Qt::white, seekSlider, false},
        {"volume over a dark frame", Qt::black, volumeSlider, false},
        {"volume over a mid-grey frame", QColor(0x80, 0x80, 0x80), volumeSlider, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        (void)navigator.push(QStringLiteral("/next"));
        navigator.finishTransitions();
        QWidget *body = form()->body();
        QPalette palette = body->palette();
        palette.setColor(QPalette::Window, c.page);
        body->setPalette(palette);
        body->setAutoFillBackground(true);
        QWidget *control = c.make(body);
        if (c.placed) {
            control->setGeometry(40, 120, 160, 48);
            control->show();
        }
        QApplication::processEvents();
        control->setFocus(Qt::OtherFocusReason);
        const QRect around =
            QRect(control->mapTo(body, QPoint(0, 0)), control->size()).adjusted(-8, -8, 8, 8);
        const QImage before = body->grab(around).toImage();
        const QColor fill = before.pixelColor(around.width() / 2, 8 + 6);
        const QColor page = before.pixelColor(2, 2);
        form()->field->setFocus();
        control->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(markOn(), control);
        const QImage after = body->grab(around).toImage();
        ASSERT_EQ(before.size(), after.size());
        int changed = 0;
        double bestOnFill = 0, bestOnPage = 0;
        for (int y = 0; y < after.height(); ++y)
            for (int x = 0; x < after.width(); ++x) {
                const QColor now = after.pixelColor(x, y);
                if (now == before.pixelColor(x, y)) continue;
                ++changed;
                bestOnFill = qMax(bestOnFill, contrast(now, fill));
                bestOnPage = qMax(bestOnPage, contrast(now, page));
            }
        // A ring round the whole edge, not a dot.
        EXPECT_GT(changed, 2 * (control->width() + control->height()));
        EXPECT_GE(bestOnFill, 3.0);
        EXPECT_GE(bestOnPage, 3.0);
        navigator.pop();
        navigator.finishTransitions();
        flushDeletes();
    }
}

// Controls whose text starts at their edge (a lesson section's title row,
// the language picker): the ring goes round them and leaves every pixel of
// the control as it was.
TEST_F(KeyboardFocusTest, TheRingLeavesWhatTheControlShowsAlone) {
    QTemporaryDir dir;
    std::shared_ptr<PreferencesStore> store = PreferencesStore::open(dir.filePath(QStringLiteral("preferences.json")));
    state::Container languages{{preferencesStoreProvider.overrideWithValue(store)}};
    const struct {
        const char *name;
        std::function<QWidget *(QWidget *)> make;
    } cases[] = {
        {"section header",
         [](QWidget *body) -> QWidget * {
             auto *tile = new SectionExpansionTile(QStringLiteral("Week 1: limits"), QList<QWidget *>{}, false, body);
             tile->setGeometry(40, 120, 240, tile->sizeHint().height());
             return tile->findChild<QWidget *>(QStringLiteral("sectionHeader"));
         }},
        {"language picker",
         [&languages](QWidget *body) -> QWidget * {
             auto *picker = new LanguageDropDownButton(languages, [] {}, body);
             picker->setGeometry(QRect(QPoint(40, 120), picker->sizeHint()));
             return picker;
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        (void)navigator.push(QStringLiteral("/next"));
        navigator.finishTransitions();
        QWidget *body = form()->body();
        QWidget *control = c.make(body);
        for (QWidget *w = control; w != body; w = w->parentWidget())
            w->show();
        QApplication::processEvents();
        ASSERT_NE(control->focusPolicy() & Qt::TabFocus, 0);
        control->setFocus(Qt::OtherFocusReason);
        const QRect place(control->mapTo(body, QPoint(0, 0)), control->size());
        const QRect around = place.adjusted(-8, -8, 8, 8);
        const QImage before = body->grab(around).toImage();
        form()->field->setFocus();
        control->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(markOn(), control);
        const QImage after = body->grab(around).toImage();
        // The ring's rounded corners cut across the control's own corners
        // (which the app's controls round off): everything else inside it
        // stays as it was.
        const QRect inside = place.translated(-around.topLeft());
        const auto inCorner = [&inside](int x, int y) {
            const int corner = 6;
            const bool atSide = x < inside.left() + corner || x > inside.right() - corner;
            const bool atEnd = y < inside.top() + corner || y > inside.bottom() - corner;
            return atSide && atEnd;
        };
        int inChanged = 0, outChanged = 0;
        for (int y = 0; y < after.height(); ++y)
            for (int x = 0; x < after.width(); ++x) {
                if (after.pixelColor(x, y) == before.pixelColor(x, y)) continue;
                if (!inside.contains(x, y))
                    ++outChanged;
                else if (!inCorner(x, y))
                    ++inChanged;
            }
        EXPECT_EQ(inChanged, 0);
        EXPECT_GT(outChanged, 2 * (control->width() + control->height()));
        navigator.pop();
        navigator.finishTransitions();
        flushDeletes();
    }
}

} // namespace

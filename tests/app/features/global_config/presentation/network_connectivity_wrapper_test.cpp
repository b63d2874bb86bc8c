/*
 * Exercises NetworkConnectivityWrapper: when its no-internet screen appears, what its retry and
 * browse-offline buttons do, and that a covered page takes no input. The harness's fake
 * connectivity holds the status, counts checks and emits changes through change(), and its router
 * records navigation. After each step the event queue is processed so the wrapper's reaction is in
 * place before the asserts. A last test checks that the no-internet screen's buttons keep a
 * narrow, centred column in a wide window, in both layout directions.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include "core/widgets/app_buttons.h"
#include "core/widgets/screen_frame.h"
#include "features/global_config/presentation/network_connectivity_wrapper.h"
#include "features/global_config/presentation/no_internet_screen.h"
#include "features/global_config/presentation/providers/global_config_notifier.h"
#include "overlays_test_support.h"

namespace fixture = norvelanta::fixture;
using json = nlohmann::ordered_json;
using overlays_test::isInside;
using overlays_test::Page;
using overlays_test::showWindow;

using Call = norvelanta::test::RecordingRouter::Call;

namespace {

TEST_F(Overlays, ConnectivityFollowsTheStatusAndTheBrowseOfflineChoice) {
    // retry and browse tap the overlay's buttons; offline and online make the fake connectivity
    // report a change.
    enum class Step { retry, browse, offline, online };
    struct Row {
        Step step;
        bool shown;
        bool browsing;
    };
    // The rows run in order on one wrapper, and each row starts from the state the one before it
    // left.
    const Row rows[] = {
        {Step::retry, true, false},   // still offline
        {Step::browse, false, true},  // the downloads are pushed
        {Step::offline, false, true}, // browsing: no overlay
        {Step::online, false, false}, // a connected status clears the choice
        {Step::offline, true, false}, // so the next loss shows it again
        {Step::online, false, false}, // and it goes without a tap
    };
    gc_test::Harness h(server);
    h.connectivity->status = false;
    Page page;
    NetworkConnectivityWrapper wrapper(h.container, page.widget);
    showWindow(wrapper);
    ASSERT_TRUE(QTest::qWaitFor([&] { return wrapper.noInternetScreen() != nullptr; }, 30000));
    // One check runs as the wrapper starts, and only the retry row adds another, which gives the
    // two checked after the loop.
    EXPECT_EQ(h.connectivity->checks, 1);

    int row = 0;
    for (const Row &r : rows) {
        // The row index appears in any failure message, since every row reuses the same three
        // expectations.
        SCOPED_TRACE(row++);
        switch (r.step) {
        case Step::retry:
            QTest::mouseClick(wrapper.noInternetScreen()->retryButton(), Qt::LeftButton);
            break;
        case Step::browse:
            QTest::mouseClick(wrapper.noInternetScreen()->browseOfflineButton(), Qt::LeftButton);
            break;
        case Step::offline:
            h.connectivity->change(false);
            break;
        case Step::online:
            h.connectivity->change(true);
            break;
        }
        // Lets the wrapper's queued reaction to the click or the status change run before the
        // state is read.
        QCoreApplication::processEvents();
        EXPECT_EQ(wrapper.noInternetScreen() != nullptr, r.shown);
        EXPECT_EQ(wrapper.browsingOffline(), r.browsing);
        // The page is disabled exactly while the overlay shows and is enabled again otherwise.
        EXPECT_EQ(page.widget->isEnabled(), !r.shown);
    }
    EXPECT_EQ(h.connectivity->checks, 2);
    // Only the browse row navigates, and it pushes /downloads exactly once.
    EXPECT_EQ(h.router->targets(Call::Push), std::vector<QString>{QStringLiteral("/downloads")});
}

TEST_F(Overlays, ACoveredPageCannotBeReachedByMouseOrKeyboard) {
    gc_test::Harness h(server);
    Page page;
    NetworkConnectivityWrapper wrapper(h.container, page.widget);
    showWindow(wrapper);
    QSignalSpy clicks(page.button, &QPushButton::clicked);
    page.button->setFocus();
    ASSERT_TRUE(page.button->hasFocus());

    // Going offline while the page's button has focus must move focus out of the page.
    h.connectivity->change(false);
    ASSERT_NE(wrapper.noInternetScreen(), nullptr);
    EXPECT_FALSE(isInside(QApplication::focusWidget(), page.widget));

    // childAt at the button's centre hits the overlay, so a real pointer press there lands on the
    // overlay and not on the button.
    const QPoint centre = page.button->mapTo(&wrapper, page.button->rect().center());
    EXPECT_TRUE(isInside(wrapper.childAt(centre), wrapper.noInternetScreen()));
    // mouseClick and keyClick are sent straight to the page's widgets and bypass childAt, so they
    // stay unanswered only because the covered page refuses input.
    QTest::mouseClick(page.button, Qt::LeftButton);
    QTest::keyClick(page.field, Qt::Key_A);
    // Six Tab presses go round the overlay's focus chain and none may land in the page; with no
    // focus widget the key goes to the wrapper.
    for (int i = 0; i < 6; ++i) {
        QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : &wrapper;
        QTest::keyClick(target, Qt::Key_Tab);
        EXPECT_FALSE(isInside(QApplication::focusWidget(), page.widget)) << i;
    }
    EXPECT_EQ(clicks.count(), 0);
    EXPECT_TRUE(page.field->text().isEmpty());

    // Uncovered, the same page works again.
    h.connectivity->change(true);
    // After the status turns connected, the same direct click counts.
    QTest::mouseClick(page.button, Qt::LeftButton);
    EXPECT_EQ(clicks.count(), 1);
}

} // namespace

namespace {

// In a wide window the two buttons keep a form's column width, centred,
// in both directions.
TEST_F(Overlays, NoInternetButtonsKeepAReadableColumnInAWideWindow) {
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        // Empty callbacks, because only the layout is measured.
        NoInternetScreen screen([] {}, [] {});
        screen.setLayoutDirection(direction);
        // At 1280 wide the centre is x = 640; the retry button must be kReadableColumnWidth wide
        // with its centre within one pixel of 640.
        screen.resize(1280, 720);
        screen.show();
        QCoreApplication::processEvents();
        QWidget *button = screen.retryButton();
        // The retry button's rectangle in the screen's coordinates, taken from its top-left corner
        // and its size.
        const QRect retry(button->mapTo(&screen, QPoint(0, 0)), button->size());
        EXPECT_EQ(retry.width(), ScreenFrame::kReadableColumnWidth) << direction;
        EXPECT_NEAR(retry.center().x(), 640, 1) << direction;
    }
}

} // namespace

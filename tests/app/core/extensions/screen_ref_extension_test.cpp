/*
 * Tests ScreenRefExtension::norvListen, which watches an async action value in a provider
 * container and reacts on a screen. A loading value pushes an overlay page holding a spinner. Data
 * closes that page and calls whenData. An error closes it and shows a snack bar on the error
 * colour, in the language loaded at that moment. Each test pushes values by hand through
 * ActionNotifier, then checks the navigator's pages, the snack bar host and the values recorded in
 * seen. Dropping the returned subscription takes its open dialog with it.
 */
#include <QStringList>
#include <QTest>

#include "core/design_system/app_theme.h"
#include "core/api/error_handler.h"
#include "core/api/http_exception.h"
#include "core/extensions/screen_ref_extension.h"
#include "core/routes/overlay_page.h"
#include "core/utils/state_dialogs.h"
#include "core/widgets/spinners.h"
#include "generated/l10n/app_localizations.h"
#include "state/providers.h"
#include "support/feedback_test_support.h"

using state::AsyncValue;

namespace {

// An action notifier whose outcome the test sets by hand.
class ActionNotifier : public state::Notifier<AsyncValue<QString>> {
public:
    // Starts as empty data, neither loading nor error, so the first test can check that the value
    // already there triggers nothing.
    AsyncValue<QString> build() override { return AsyncValue<QString>::data(QString()); }
    // Exposes setState so a test can push any loading, data or error value; the tests read its
    // effects right after the call, with no events processed between.
    void set(AsyncValue<QString> value) { setState(std::move(value)); }
};
const state::NotifierProvider<ActionNotifier> actionProvider;

// Runs an HttpException of kind ReceiveTimeout through ErrorHandler::handle and wraps the result
// again, giving the error a real receive timeout would carry; its text is the localised timeout
// message the snack bar tests compare.
std::exception_ptr receiveTimeout() {
    return std::make_exception_ptr(
        ErrorHandler::handle(std::make_exception_ptr(HttpException(HttpErrorKind::ReceiveTimeout, RequestOptions{}))));
}

// Adds to the feedback window fixture a setter for the action value, a check for the loading
// overlay, and a recorder that appends each value given to whenData to seen.
class NorvListenTest : public FeedbackWindowTest {
protected:
    void set(AsyncValue<QString> value) { container.notifier(actionProvider).set(std::move(value)); }
    // True when the navigator's top page is an OverlayPage, the kind the loading dialog is pushed
    // as.
    bool dialogOnTop() const { return qobject_cast<OverlayPage *>(navigator->currentPage()) != nullptr; }

    QStringList seen;
    // Captures this; the fixture outlives every subscription declared inside a test body, so the
    // capture stays valid for each call.
    std::function<void(const QString &)> record = [this](const QString &v) { seen << v; };
};

TEST_F(NorvListenTest, LoadingThenDataShowsTheDialogThenRunsWhenDataOnce) {
    auto subscription = ScreenRefExtension::norvListen(screen(), container, actionProvider, {.whenData = record});
    // Never for the value already there.
    EXPECT_EQ(navigator->pageCount(), 1);
    EXPECT_TRUE(seen.isEmpty());

    set(AsyncValue<QString>::loading());
    // One page over the screen's own page: the dialog.
    ASSERT_EQ(navigator->pageCount(), 2);
    ASSERT_TRUE(dialogOnTop());
    // Ends the push transition before the page's contents are inspected.
    navigator->finishTransitions();
    auto *spinner = navigator->currentPage()->findChild<RingSpinner *>();
    ASSERT_NE(spinner, nullptr);
    EXPECT_EQ(spinner->size(), QSize(60, 60));
    EXPECT_EQ(spinner->lineWidth(), 9);
    EXPECT_EQ(spinner->color(), QColor(Qt::black));
    EXPECT_EQ(spinner->cycleMs(), 1200);
    EXPECT_TRUE(spinner->isAnimating());
    // A click on the barrier does not close it.
    QTest::mouseClick(navigator->currentPage(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(navigator->pageCount(), 2);
    EXPECT_TRUE(seen.isEmpty());

    set(AsyncValue<QString>::data(QStringLiteral("saved")));
    // Data both closes the dialog and calls whenData once, leaving the screen's /a page on top,
    // and queues no snack bar.
    EXPECT_EQ(navigator->pageCount(), 1);
    EXPECT_EQ(navigator->currentName(), "/a");
    EXPECT_EQ(seen, QStringList{"saved"});
    EXPECT_EQ(host->currentQueuedMessage(), nullptr);
}

TEST_F(NorvListenTest, LoadingThenErrorClosesTheDialogAndShowsTheRedSnackBar) {
    // The language is loaded before listening, so the message text must come out in Arabic.
    AppLocalizations::load(QStringLiteral("ar"));
    auto subscription = ScreenRefExtension::norvListen(screen(), container, actionProvider, {.whenData = record});
    set(AsyncValue<QString>::loading());
    ASSERT_TRUE(dialogOnTop());

    set(AsyncValue<QString>::error(receiveTimeout()));
    EXPECT_EQ(navigator->pageCount(), 1);
    SnackBarContent *bar = shownSnackBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->text(), QStringLiteral("انتهى وقت الاستلام"));
    EXPECT_EQ(bar->background(), AppTheme::colors().error());
    EXPECT_TRUE(bar->isVisible());
    EXPECT_TRUE(seen.isEmpty());

    // Gone after the display time, with nothing after it.
    clock->advance(SnackBarHost::kDefaultDisplayTime);
    // Nothing else was queued behind the message, so once it times out the host is empty and
    // hidden.
    EXPECT_EQ(host->currentQueuedMessage(), nullptr);
    EXPECT_FALSE(host->isVisible());
}

// The failure's text is in the interface's language.
TEST_F(NorvListenTest, TheRedSnackBarSpeaksTheInterfaceLanguage) {
    // One subscription serves both rows: the message is looked up when the error arrives, not when
    // listening starts.
    auto subscription = ScreenRefExtension::norvListen(screen(), container, actionProvider, {.whenData = record});
    const struct {
        const char *language;
        QString text;
    } rows[] = {{"en", QStringLiteral("Receiving timed out")}, {"ar", QStringLiteral("انتهى وقت الاستلام")}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.language);
        AppLocalizations::load(QString::fromLatin1(row.language));
        set(AsyncValue<QString>::loading());
        set(AsyncValue<QString>::error(receiveTimeout()));
        ASSERT_NE(shownSnackBar(), nullptr);
        EXPECT_EQ(shownSnackBar()->text(), row.text);
        // Lets this row's snack bar run out before the next row's error.
        clock->advance(SnackBarHost::kDefaultDisplayTime);
    }
}

// With handleLoading off, loading values push no dialog, while errors and data are still handled.
TEST_F(NorvListenTest, WithoutLoadingHandlingNoDialogEverShows) {
    AppLocalizations::load(QStringLiteral("ar"));
    // Through a selection, as screens listen to one field of a state.
    const auto selected = actionProvider.select([](const AsyncValue<QString> &v) { return v; });
    auto subscription =
        ScreenRefExtension::norvListen(screen(), container, selected, {.handleLoading = false, .whenData = record});
    set(AsyncValue<QString>::loading());
    EXPECT_EQ(navigator->pageCount(), 1);
    set(AsyncValue<QString>::error(receiveTimeout()));
    EXPECT_EQ(navigator->pageCount(), 1);
    ASSERT_NE(shownSnackBar(), nullptr);
    EXPECT_EQ(shownSnackBar()->text(), QStringLiteral("انتهى وقت الاستلام"));
    set(AsyncValue<QString>::loading());
    set(AsyncValue<QString>::data(QStringLiteral("toggled")));
    EXPECT_EQ(navigator->pageCount(), 1);
    // The loading value between the error and this data added no page, and whenData saw only the
    // data.
    EXPECT_EQ(seen, QStringList{"toggled"});

    // An error with no text to show shows nothing.
    clock->advance(SnackBarHost::kDefaultDisplayTime);
    set(AsyncValue<QString>::error(QString()));
    // An error built from an empty string has no text, so nothing is shown and nothing waits.
    EXPECT_EQ(host->currentQueuedMessage(), nullptr);
    EXPECT_EQ(host->waitingCount(), 0);
}

// The dialog closes by its own page: with /b pushed above it, data removes the dialog from under
// /b instead of popping the top page.
TEST_F(NorvListenTest, TheDialogClosedIsItsOwnEvenUnderAnotherPage) {
    auto subscription = ScreenRefExtension::norvListen(screen(), container, actionProvider, {.whenData = record});
    set(AsyncValue<QString>::loading());
    ASSERT_TRUE(dialogOnTop());
    QWidget *dialog = navigator->currentPage();
    (void)navigator->push(QStringLiteral("/b"));
    ASSERT_EQ(navigator->pageCount(), 3);

    set(AsyncValue<QString>::data(QStringLiteral("done")));
    ASSERT_EQ(navigator->pageCount(), 2);
    EXPECT_EQ(navigator->currentName(), "/b");
    // The second page is now /b, not the dialog.
    EXPECT_NE(navigator->pageAt(1), dialog);
    EXPECT_EQ(seen, QStringList{"done"});
}

// The loading value was already there when listening began, so no dialog was opened and the later
// data must close nothing: /b stays on top.
TEST_F(NorvListenTest, ALoadingValueItDidNotOpenADialogForClosesNothing) {
    set(AsyncValue<QString>::loading());
    auto subscription = ScreenRefExtension::norvListen(screen(), container, actionProvider, {.whenData = record});
    (void)navigator->push(QStringLiteral("/b"));
    set(AsyncValue<QString>::data(QStringLiteral("late")));
    EXPECT_EQ(navigator->pageCount(), 2);
    EXPECT_EQ(navigator->currentName(), "/b");
    EXPECT_EQ(seen, QStringList{"late"});
}

// Resetting the subscription while loading removes the dialog it opened, leaving only the screen.
TEST_F(NorvListenTest, ADialogGoesWithItsSubscription) {
    auto subscription = ScreenRefExtension::norvListen(screen(), container, actionProvider);
    set(AsyncValue<QString>::loading());
    ASSERT_EQ(navigator->pageCount(), 2);
    subscription.reset();
    EXPECT_EQ(navigator->pageCount(), 1);
}

} // namespace

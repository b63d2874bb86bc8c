/*
 * Tests the snack bar queue on top of FeedbackWindowTest, which supplies the window, screen(),
 * host, a fake clock and shownSnackBar. Bars shown together wait in a queue and appear one at a
 * time. Each stays for SnackBarHost::kDefaultDisplayTime counted from when it appears. Removing or
 * deleting the current bar brings on the next, and a widget outside such a window is refused.
 */
#include <functional>

#include "core/design_system/app_theme.h"
#include "core/utils/snack_bars.h"
#include "support/feedback_test_support.h"

using namespace std::chrono_literals;

namespace {

class SnackBarsTest : public FeedbackWindowTest {};

TEST_F(SnackBarsTest, QueuedOneAtATimeEachGoneAfterTheDisplayTime) {
    const AppColor &colors = AppTheme::colors();
    struct Row {
        std::function<void(const QWidget *)> show;
        QString text;
        QColor background;
    };
    // Success uses the primary colour and error the error colour. The warning has a fixed text and
    // the default background. All three use white text.
    const std::vector<Row> rows = {
        {[](const QWidget *w) { SnackBars::showSuccessSnackBar(w, QStringLiteral("Saved")); }, "Saved",
         colors.primary()},
        {[](const QWidget *w) { SnackBars::showErrorSnackBar(w, QStringLiteral("Failed")); }, "Failed", colors.error()},
        {[](const QWidget *w) { SnackBars::showWarningSnackBar(w); }, "Please select a payment method",
         SnackBars::defaultBackground()},
    };
    // All three are queued before any check, so the first is shown and two wait.
    for (const Row &row : rows)
        row.show(screen());

    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i].text.toStdString());
        SnackBarContent *bar = shownSnackBar();
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->text(), rows[i].text);
        EXPECT_EQ(bar->background(), rows[i].background);
        EXPECT_EQ(bar->textStyle().color, colors.white());
        EXPECT_EQ(host->messages(), QList<QWidget *>{bar});
        // The waiting count falls by one per bar shown: 2, then 1, then 0.
        EXPECT_EQ(host->waitingCount(), int(rows.size() - i - 1));
        EXPECT_TRUE(bar->isVisible());
        // Floating: inside the window, clear of its edges.
        EXPECT_GE(host->geometry().left(), 16);
        EXPECT_LE(host->geometry().bottom(), window.height() - 16);

        // One millisecond short of the display time the bar is still up, and the next millisecond
        // removes it, which pins the time exactly.
        clock->advance(SnackBarHost::kDefaultDisplayTime - 1ms);
        EXPECT_EQ(shownSnackBar(), bar);
        clock->advance(1ms);
        EXPECT_NE(shownSnackBar(), bar);
    }
    // Once the last bar is gone, nothing is queued and the host hides itself.
    EXPECT_EQ(host->currentQueuedMessage(), nullptr);
    EXPECT_TRUE(host->messages().isEmpty());
    EXPECT_FALSE(host->isVisible());
}

TEST_F(SnackBarsTest, RemovingTheShownOneBringsTheNextWithItsOwnFullTime) {
    SnackBars::showSuccessSnackBar(screen(), QStringLiteral("first"));
    SnackBars::showSuccessSnackBar(screen(), QStringLiteral("second"));
    // Removing the first bar after 1000 ms shows that the next bar gets the whole display time
    // from its own start, not what the first had left.
    clock->advance(1000ms);
    host->removeMessage(shownSnackBar());
    ASSERT_NE(shownSnackBar(), nullptr);
    EXPECT_EQ(shownSnackBar()->text(), "second");
    clock->advance(SnackBarHost::kDefaultDisplayTime - 1ms);
    ASSERT_NE(shownSnackBar(), nullptr);
    clock->advance(1ms);
    EXPECT_EQ(shownSnackBar(), nullptr);

    // One deleted from outside does not hold up the queue either.
    SnackBars::showSuccessSnackBar(screen(), QStringLiteral("third"));
    SnackBars::showSuccessSnackBar(screen(), QStringLiteral("fourth"));
    // Deleting the shown widget directly must also move the queue on to the next bar.
    delete shownSnackBar();
    ASSERT_NE(shownSnackBar(), nullptr);
    EXPECT_EQ(shownSnackBar()->text(), "fourth");
}

// The warning is worded in the language of the window it shows in, and a
// later one follows a change of language.
TEST_F(SnackBarsTest, TheWarningSpeaksTheLanguageOfItsWindow) {
    struct Row {
        QLocale locale;
        Qt::LayoutDirection direction;
        QString text;
    };
    const std::vector<Row> rows = {
        {QLocale(QLocale::Arabic), Qt::RightToLeft, QStringLiteral(u"يرجى اختيار طريقة دفع")},
        {QLocale(QLocale::English), Qt::LeftToRight, QStringLiteral("Please select a payment method")},
        {QLocale(QLocale::Arabic, QLocale::Egypt), Qt::RightToLeft, QStringLiteral(u"يرجى اختيار طريقة دفع")},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.locale.name().toStdString());
        // The warning takes its text and direction from the window's locale and layout direction
        // at the moment it is shown, so each row sets them first. Egyptian Arabic gets the same
        // Arabic text.
        window.setLocale(row.locale);
        window.setLayoutDirection(row.direction);
        SnackBars::showWarningSnackBar(screen());
        ASSERT_NE(shownSnackBar(), nullptr);
        EXPECT_EQ(shownSnackBar()->text(), row.text);
        EXPECT_EQ(shownSnackBar()->layoutDirection(), row.direction);
        // Waiting the full display time clears each bar before the next row.
        clock->advance(SnackBarHost::kDefaultDisplayTime);
        EXPECT_EQ(shownSnackBar(), nullptr);
    }
}

TEST(SnackBarsWithoutWindow, AreRefusedNotCrashed) {
    QWidget lone;
    // A lone widget outside the test window cannot show a bar, so show returns false rather than
    // crashing.
    EXPECT_FALSE(SnackBars::show(&lone, QStringLiteral("x"), Qt::red, SnackBars::defaultTextStyle()));
}

} // namespace

/*
 * Checks the manual bank-transfer checkout screen against a fixture server. Each screen test opens
 * the screen through the shared window fixture with a fixed course, a price of 570 and a coupon.
 * It then drives the screen by mouse, keys or direct setters, and reads back the snack bar, the
 * recorded navigations and the multipart order the server received. The settings reply supplies
 * the transfer details the screen lists, and the order reply decides whether the flow ends on the
 * under-review route or stays with an error.
 */
#include <string>

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include <nlohmann/json.hpp>

#include "checkout_window_test_support.h"
#include "core/services/image_picker_service.h"
#include "core/widgets/app_buttons.h"
#include "features/checkout/models/payment_under_review_args.h"
#include "features/checkout/presentation/manual_payment_notifier.h"
#include "features/checkout/presentation/manual_payment_screen.h"
#include "support/text_recorder.h"
#include "support/wait_until.h"

using norvelanta::fixture::Reply;
using norvelanta::test::waitUntil;

namespace {

// The screen reads its transfer details from this path; the fixture constructor answers it before
// any screen opens.
const std::string kSettings = "/api/v1/site-setting";

// The site settings with two transfer details, the second without a value.
Reply settings()
{
    nlohmann::ordered_json data;
    // Every other settings field gets a filler value; the tests read only the transfer details and
    // the tax.
    for (const char *key : {"name", "logo_white", "logo_black", "favicon"})
        data[key] = "x";
    // The second entry has a title and no value key; the copy test expects it to show and copy an
    // empty string.
    data["payment_transaction_details"] = nlohmann::ordered_json::array(
        {{{"title", "InstaPay ID"}, {"value", "norvelanta@instapay"}}, {{"title", "Bank transfer"}}});
    data["tax_percentage"] = 14;
    for (const char *key : {"color_primary", "color_secondary", "color_accent", "description", "about_us",
                            "shipping_returns", "privacy_policy", "terms_and_conditions", "refund_policy",
                            "shipping_policy", "address", "phone", "email"})
        data[key] = "x";
    return Reply::json(nlohmann::ordered_json{{"data", data}}.dump());
}

// The argument must hold a ManualPaymentArgs or any_cast throws, so every push to this route
// passes one.
AppRoute manualRoute()
{
    return {QStringLiteral("/manual_payment"), QStringLiteral("/manual_payment"),
            [](state::Container &c, const RouteRequest &r) -> QWidget * {
                return new ManualPaymentScreen(c, std::any_cast<ManualPaymentArgs>(r.argument));
            }};
}

// The name is split only on forward slashes: a bare name comes back unchanged, and a backslash
// path comes back whole.
TEST(ManualPaymentFileName, IsWhatFollowsTheLastSlash)
{
    EXPECT_EQ(ManualPaymentScreen::getFileName(QStringLiteral("/home/ada/Pictures/receipt.png")),
              QStringLiteral("receipt.png"));
    EXPECT_EQ(ManualPaymentScreen::getFileName(QStringLiteral("receipt.png")), QStringLiteral("receipt.png"));
    EXPECT_EQ(ManualPaymentScreen::getFileName(QStringLiteral("C:\\Users\\ada\\receipt.png")),
              QStringLiteral("C:\\Users\\ada\\receipt.png"));
}

class ManualPaymentScreenTest : public checkout_test::CheckoutWindowTest {
protected:
    // The settings reply is registered before any screen opens, so the screen's first fetch finds
    // it.
    ManualPaymentScreenTest() : CheckoutWindowTest({manualRoute()}) { server.reply("GET", kSettings, settings()); }

    ManualPaymentScreen *openManual()
    {
        auto *screen = open<ManualPaymentScreen>(
            QStringLiteral("/manual_payment"),
            ManualPaymentArgs{QStringLiteral("intro-c"), QStringLiteral("https://cdn.example/c.png"),
                              QStringLiteral("Intro to C"), 570, QStringLiteral("SAVE20")});
        // The screen counts as ready once its submit button exists. A null result from either the
        // push or the wait makes the caller's ASSERT_NE stop the test.
        if (screen == nullptr || !waitUntil([&] { return screen->submitButton() != nullptr; }))
            return nullptr;
        return screen;
    }
    // Writes a small file into the test's temporary directory and returns its full path. A failed
    // open is recorded as a test failure, but the path is still returned.
    QString receiptFile(const QString &name)
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("\x89PNG receipt");
        return path;
    }
    // A count of two means only the /below page and this screen remain, so the loading dialog
    // pushed for the order has been removed.
    bool dialogsClosed() const { return navigator->pageCount() == 2; }

    // The directory and the receipt files in it are removed when the fixture ends.
    QTemporaryDir dir;
};

TEST_F(ManualPaymentScreenTest, AReceiptIsNeededAndASentOneEndsUnderReview)
{
    server.reply("POST", checkout_test::kOrderPath,
                 Reply::json(R"({"success":true,"message":"Your receipt is under review.","data":{"status":"pending"}})"));
    ManualPaymentScreen *screen = openManual();
    ASSERT_NE(screen, nullptr);
    // The total is the 570 from the args; the 14 percent tax in the settings is not added to it.
    EXPECT_EQ(screen->findChild<QLabel *>(QStringLiteral("totalPrice"))->text(), QStringLiteral("EGP 570"));

    QTest::mouseClick(screen->submitButton(), Qt::LeftButton);
    EXPECT_EQ(snackBarText(), QStringLiteral("Please upload your receipt first"));
    // Queued events run before the count is checked, so a zero proves the missing receipt stopped
    // the order rather than delayed it.
    QCoreApplication::processEvents();
    EXPECT_EQ(requestsTo(checkout_test::kOrderPath), 0u);

    // A second pick replaces the first.
    screen->setReceipt(receiptFile(QStringLiteral("first.png")));
    screen->setReceipt(receiptFile(QStringLiteral("second.png")));
    EXPECT_EQ(screen->findChild<QLabel *>(QStringLiteral("receiptName"))->text(), QStringLiteral("second.png"));
    QTest::mouseClick(screen->submitButton(), Qt::LeftButton);
    // The order is finished once the router records a navigation; only then is the order POST the
    // server's last request.
    ASSERT_TRUE(waitUntil([&] { return !router().navigations().empty(); }));
    const auto order = *server.lastRequest();
    // The slug is fixed for this screen, and the coupon comes from the args.
    EXPECT_EQ(order.part("payment_slug")->content, "manual_transfer");
    EXPECT_EQ(order.part("coupon")->content, "SAVE20");
    ASSERT_NE(order.part("receipt"), nullptr);
    EXPECT_EQ(order.part("receipt")->filename, "second.png");
    // The trail lists navigations by name: exactly one, a go to the under-review route.
    ASSERT_EQ(router().trail(), QStringList{QStringLiteral("go /payment_under_review")});
    const auto *args = router().navigations().front().valueAs<PaymentUnderReviewArgs>();
    ASSERT_NE(args, nullptr);
    EXPECT_EQ(args->message, QStringLiteral("Your receipt is under review."));
    EXPECT_EQ(args->courseSlug, QStringLiteral("intro-c"));
    // Neither flag is set for a manual transfer.
    EXPECT_FALSE(args->fawry);
    EXPECT_FALSE(args->wallet);
}

TEST_F(ManualPaymentScreenTest, AFailedOrderKeepsTheReceipt)
{
    // A 422 reply; its message is expected in the snack bar word for word.
    server.reply("POST", checkout_test::kOrderPath, Reply::message("The receipt field is required.", 422));
    ManualPaymentScreen *screen = openManual();
    ASSERT_NE(screen, nullptr);
    const QString receipt = receiptFile(QStringLiteral("scan.jpg"));
    screen->setReceipt(receipt);
    QTest::mouseClick(screen->submitButton(), Qt::LeftButton);
    // Waits for both the snack bar and the loading dialog's removal, so the checks below see the
    // settled screen.
    ASSERT_TRUE(waitUntil([&] { return !snackBarText().isEmpty() && dialogsClosed(); }));
    EXPECT_EQ(snackBarText(), QStringLiteral("The receipt field is required."));
    // The picked receipt survives the failure, so a retry needs no new pick.
    EXPECT_EQ(screen->receipt(), receipt);
    EXPECT_TRUE(router().navigations().empty());
}

TEST_F(ManualPaymentScreenTest, EachDetailCopiesItsValueEvenAnAbsentOne)
{
    ManualPaymentScreen *screen = openManual();
    ASSERT_NE(screen, nullptr);
    const QList<ManualPaymentOptionItem *> details = screen->findChildren<ManualPaymentOptionItem *>();
    ASSERT_EQ(details.size(), 2);
    const struct {
        int index;
        QString copied;
    } cases[] = {{0, QStringLiteral("norvelanta@instapay")}, {1, QString()}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.index);
        // The clipboard is preset each round, so the check proves the click wrote to it; for the
        // valueless detail the text written is empty.
        QGuiApplication::clipboard()->setText(QStringLiteral("something else"));
        QTest::mouseClick(details[c.index]->copyButton(), Qt::LeftButton);
        EXPECT_EQ(QGuiApplication::clipboard()->text(), c.copied);
        EXPECT_EQ(snackBarText(), QStringLiteral("Payment address copied to clipboard"));
        // Dismissed so the next round reads its own message rather than the one still queued.
        dismissSnackBar();
    }
    EXPECT_EQ(details[1]->findChild<QLabel *>(QStringLiteral("value"))->text(), QString());
}

TEST_F(ManualPaymentScreenTest, AReceiptGoneBeforeSendingFailsWithNothingSent)
{
    const QString receipt = receiptFile(QStringLiteral("gone.png"));
    // The file is deleted before use, so the notifier must fail while reading it.
    ASSERT_TRUE(QFile::remove(receipt));
    // A listener is held for the test's span; its callback ignores every update.
    state::Subscription kept = h.container.listen(manualPaymentNotifierProvider, [](const auto *, const auto &) {});
    // Runs the submit to completion with no coupon and no screen open.
    norvelanta::test::runTask(h.container.notifier(manualPaymentNotifierProvider)
                                  .submitPayment(std::nullopt, QStringLiteral("intro-c"), receipt));
    const auto outcome = h.container.read(manualPaymentNotifierProvider);
    ASSERT_TRUE(outcome.hasError());
    // The error comes out as an ErrorHandler with code -7. The server saw no request at all, not
    // even the settings fetch, because no screen was opened.
    EXPECT_EQ(outcome.errorAs<ErrorHandler>()->failure().code, -7);
    EXPECT_EQ(server.requestCount(), 0u);
}

// The whole transfer by keys alone: Tab to the receipt zone, Space opens
// the file dialog (whose choice is made through it), Tab on to Submit and
// Enter, which ends on the under-review screen. The zone then says the file.
TEST_F(ManualPaymentScreenTest, TheTransferIsSentByKeysAlone)
{
    server.reply("POST", checkout_test::kOrderPath,
                 Reply::json(R"({"success":true,"message":"Under review.","data":{"status":"pending"}})"));
    const QString receipt = receiptFile(QStringLiteral("by-keys.png"));
    ManualPaymentScreen *screen = openManual();
    ASSERT_NE(screen, nullptr);
    // Lets the screen place its first focus before tabbing starts.
    QCoreApplication::processEvents();
    QWidget *zone = screen->dropZone();
    ASSERT_NE(zone, nullptr);
    // Tab from wherever the page opened its focus until it reaches `target`.
    const auto tabTo = [this](QWidget *target) {
        // Thirty presses bound the search; a loop that never reaches the target, or an empty
        // focus, returns false.
        for (int presses = 0; presses < 30; ++presses) {
            QWidget *focus = window.focusWidget();
            if (focus == nullptr || focus == target)
                return focus == target;
            QTest::keyClick(focus, Qt::Key_Tab);
        }
        return false;
    };
    ASSERT_TRUE(tabTo(zone));
    // The zone must present itself to assistive tools as a button named Upload Receipt.
    QAccessibleInterface *read = QAccessible::queryAccessibleInterface(zone);
    EXPECT_EQ(read->role(), QAccessible::Button);
    EXPECT_EQ(read->text(QAccessible::Name), QStringLiteral("Upload Receipt"));

    // Space on the zone opens the file dialog held by the image picker service; the test reaches
    // that dialog through the container.
    QTest::keyClick(zone, Qt::Key_Space);
    const auto picker = h.container.read(imagePickerServiceProvider);
    QFileDialog *dialog = picker->dialog();
    ASSERT_NE(dialog, nullptr);
    // The system's dialog is not the app's: the choice made in it stands
    // in for it.
    dialog->selectFile(receipt);
    static_cast<QDialog *>(dialog)->accept();
    // The receipt is set only after the dialog closes, hence the wait.
    ASSERT_TRUE(waitUntil([&] { return screen->receipt().has_value(); }));
    EXPECT_EQ(*screen->receipt(), receipt);
    // The accessible description names the chosen file by its file name alone.
    EXPECT_EQ(read->text(QAccessible::Description), QStringLiteral("Receipt chosen: by-keys.png"));
    // The focus is back on the zone the dialog opened from.
    EXPECT_EQ(window.focusWidget(), zone);

    ASSERT_TRUE(tabTo(screen->submitButton()));
    // Return on the focused submit button sends the order, just as a click does.
    QTest::keyClick(screen->submitButton(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return !router().navigations().empty(); }));
    EXPECT_EQ(router().trail(), QStringList{QStringLiteral("go /payment_under_review")});
    // The multipart receipt part carries only the file name, not the directory.
    EXPECT_EQ(server.lastRequest()->part("receipt")->filename, "by-keys.png");
}

// A transfer detail from the server (English in either language) starts at
// the reading start of its box, the copy button at the end: in Arabic the
// texts stand at the right, by the box's start margin.
TEST_F(ManualPaymentScreenTest, TransferDetailsStartAtTheReadingStart)
{
    for (const char *code : {"en", "ar"}) {
        SCOPED_TRACE(code);
        const bool arabic = QLatin1String(code) == QLatin1String("ar");
        AppLocalizations::load(QString::fromLatin1(code));
        ManualPaymentScreen *screen = openManual();
        ASSERT_NE(screen, nullptr);
        // Besides the loaded texts, this round sets the screen's locale and direction by hand.
        screen->setLocale(QLocale(QString::fromLatin1(code)));
        screen->setLayoutDirection(arabic ? Qt::RightToLeft : Qt::LeftToRight);
        QCoreApplication::processEvents();
        ManualPaymentOptionItem *detail = screen->findChildren<ManualPaymentOptionItem *>().value(0);
        ASSERT_NE(detail, nullptr);
        for (const char *name : {"title", "value"}) {
            SCOPED_TRACE(name);
            auto *label = detail->findChild<QLabel *>(QString::fromLatin1(name));
            ASSERT_NE(label, nullptr);
            // The label is rendered into a recorder whose extent holds the left and right x of the
            // painted text; an empty extent means nothing was drawn.
            TextRecorder recorder(label->size());
            label->render(&recorder);
            ASSERT_TRUE(recorder.extent());
            const qreal x = label->mapTo(detail, QPoint()).x();
            if (arabic) {
                // In right-to-left, the text's right edge sits 12 ± 2 px from the box's right
                // side. For example, a box 440 wide with the text ending at x 428 gives 12.
                EXPECT_NEAR(detail->width() - (x + recorder.extent()->second), 12, 2);
            } else {
                // In left-to-right, the text's left edge sits 12 ± 2 px from the box's left side.
                EXPECT_NEAR(x + recorder.extent()->first, 12, 2);
            }
        }
        const int copyX = detail->copyButton()->mapTo(detail, QPoint()).x();
        // The copy button lies in the left half only in Arabic, that is, at the line's end.
        EXPECT_EQ(copyX < detail->width() / 2, arabic);
        // The screen is popped so the next round opens and searches a fresh one.
        navigator->pop();
        navigator->finishTransitions();
    }
    // The loaded language is global, so English is restored for the tests that follow.
    AppLocalizations::load(QStringLiteral("en"));
}

// At 1920 by 1000 the transfer form keeps to one readable column, centred:
// each detail's value and copy button stand near its title, the button as
// wide as the column.
TEST_F(ManualPaymentScreenTest, AWideWindowKeepsTheFormToAReadableColumn)
{
    // The navigator is sized by hand, as in the fixture constructor, so it is resized along with
    // the window.
    window.resize(1920, 1000);
    navigator->resize(window.size());
    ManualPaymentScreen *screen = openManual();
    ASSERT_NE(screen, nullptr);
    QCoreApplication::processEvents();
    const QList<ManualPaymentOptionItem *> details = screen->findChildren<ManualPaymentOptionItem *>();
    ASSERT_EQ(details.size(), 2);
    for (QWidget *part : {static_cast<QWidget *>(details[0]), static_cast<QWidget *>(details[1]),
                          static_cast<QWidget *>(screen->submitButton())}) {
        const QRect placed(part->mapTo(screen, QPoint(0, 0)), part->size());
        EXPECT_LE(placed.width(), ScreenFrame::kReadableColumnWidth);
        // The left margin must equal the right within 2 px. right() is left + width − 1, hence the
        // − 1. For example, on a 1920 screen a 600-wide part at 660 ends at 1259, and 1919 − 1259
        // gives 660.
        EXPECT_NEAR(placed.left(), screen->width() - 1 - placed.right(), 2);
    }
    const QWidget *copy = details[0]->copyButton();
    const QLabel *title = details[0]->findChild<QLabel *>(QStringLiteral("title"));
    // From the title's left edge to the copy button's right edge spans at most one column, so the
    // button is not pushed to the window's far edge.
    EXPECT_LE(copy->mapTo(screen, QPoint(copy->width(), 0)).x() - title->mapTo(screen, QPoint(0, 0)).x(),
              ScreenFrame::kReadableColumnWidth);
}

} // namespace

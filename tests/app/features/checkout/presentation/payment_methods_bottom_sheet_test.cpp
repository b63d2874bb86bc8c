/*
 * Tests the payment-methods bottom sheet, starting with a pure check of the wallet-number rule.
 * The fixture tests answer the methods request with two methods, ids 2 and 4, and open the sheet
 * over the /below page. They then drive its tiles, wallet field and proceed button. Each result
 * the sheet reports through its callback is stored in results as a message and a redirect flag,
 * while the server's last multipart request shows what the order carried.
 */
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include <QAccessible>

#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "checkout_window_test_support.h"
#include "core/widgets/app_buttons.h"
#include "core/widgets/app_text_form_field.h"
#include "features/checkout/presentation/payment_methods_bottom_sheet.h"
#include "core/widgets/bordered_box.h"
#include "support/wait_until.h"

using norvelanta::fixture::Reply;
using norvelanta::test::waitUntil;

namespace {

// The sheet fetches its methods from this path as it opens; the fixture constructor registers the
// two-method reply for it.
const std::string kMethods = "/api/v1/payment/checkout/payment-methods";

// Method 2 redirects and method 4 does not; each has an English and an Arabic name.
const char *kTwoMethods = R"({"data":{"gateway":"fawaterak","methods":[
    {"payment_method_id":2,"name_en":"Bank card","name_ar":"بطاقة بنكية","redirect":true,"logo":"https://cdn.example/card.png"},
    {"payment_method_id":4,"name_en":"Mobile wallet","name_ar":"محفظة إلكترونية","redirect":false,"logo":"https://cdn.example/wallet.png"}]}})";

TEST(PaymentMethodsBottomSheetRule, TheWalletNumberIsElevenDigits)
{
    const AppLocalizations &texts = AppLocalizations::of(QStringLiteral("en"));
    const std::optional<QString> empty = texts.inputValidatorsPhoneEmptyErrorMessage();
    const std::optional<QString> invalid = texts.inputValidatorsInvalidPhoneErrorMessage();
    // A nullopt error means valid. Spaces around the number are ignored, a blank counts as empty,
    // and only exactly eleven digits pass; a letter or a plus sign fails.
    const struct {
        const char *value;
        std::optional<QString> error;
    } cases[] = {
        {"", empty},
        {"   ", empty},
        {"0101234567", invalid},    // ten
        {"010123456789", invalid},  // twelve
        {"0101234567a", invalid},
        {"+2010123456", invalid},
        {"01012345678", std::nullopt},
        {"  01012345678 ", std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(PaymentMethodsBottomSheet::validateWalletNumber(QString::fromLatin1(c.value), texts), c.error);
    }
}

class PaymentMethodsBottomSheetTest : public checkout_test::CheckoutWindowTest {
protected:
    // No extra routes: the sheet opens over the /below page, the only page.
    PaymentMethodsBottomSheetTest() : CheckoutWindowTest({}) { server.reply("GET", kMethods, Reply::json(kTwoMethods)); }

    PaymentMethodsBottomSheet *openSheet(std::optional<QString> coupon = std::nullopt)
    {
        // Each reported result is appended to results as the reply's message and the redirect
        // flag.
        PaymentMethodsBottomSheet::show(navigator->currentPage(), h.container, QStringLiteral("intro-c"), coupon,
                                        [this](const CheckoutResponse &answer, bool redirect) {
                                            results.emplace_back(answer.message, redirect);
                                        });
        navigator->finishTransitions();
        auto *sheet = navigator->currentPage()->findChild<PaymentMethodsBottomSheet *>();
        // Null comes back if the sheet never appears or never shows its proceed button; an empty
        // method list has no such button.
        if (sheet == nullptr || !waitUntil([&] { return sheet->proceedButton() != nullptr; }))
            return nullptr;
        return sheet;
    }
    void typeNumber(PaymentMethodsBottomSheet *sheet, const QString &text)
    {
        sheet->walletNumberField()->lineEdit()->setText(text);
    }
    // A copy of the part: the request it is in is a copy that goes with the call.
    std::optional<norvelanta::fixture::Part> sent(const char *name)
    {
        const std::optional<norvelanta::fixture::Request> request = server.lastRequest();
        const norvelanta::fixture::Part *part = request ? request->part(name) : nullptr;
        // Nullopt when there is no request or no such part, which lets tests prove a field was not
        // sent.
        return part != nullptr ? std::optional<norvelanta::fixture::Part>(*part) : std::nullopt;
    }

    std::vector<std::pair<QString, bool>> results;
};

TEST_F(PaymentMethodsBottomSheetTest, AChosenMethodPlacesTheOrderAndOnlyTheWalletSendsANumber)
{
    server.reply("POST", checkout_test::kOrderPath, Reply::json(R"({"success":true,"message":"Sent to your wallet.","data":null})"));
    PaymentMethodsBottomSheet *sheet = openSheet(QStringLiteral("SAVE20"));
    ASSERT_NE(sheet, nullptr);
    // The methods request itself carries payment_slug as a query value.
    EXPECT_EQ(server.lastRequest()->queryValue("payment_slug"), "fawaterak");
    // Nothing chosen: the button is off and the field hidden.
    EXPECT_FALSE(sheet->proceedButton()->isEnabled());
    EXPECT_FALSE(sheet->walletNumberField()->isVisibleTo(sheet));
    EXPECT_EQ(sheet->tileOf(4)->findChildren<QLabel *>().front()->text(), QStringLiteral("Mobile wallet"));

    // The wallet with a bad number: the field's error and nothing sent.
    sheet->tileOf(4)->tap();
    EXPECT_TRUE(sheet->proceedButton()->isEnabled());
    EXPECT_TRUE(sheet->walletNumberField()->isVisibleTo(sheet));
    // The chosen tile is drawn with a border 2 px wide.
    EXPECT_EQ(sheet->tileOf(4)->borderWidth(), 2);
    typeNumber(sheet, QStringLiteral("0101234567"));
    QTest::mouseClick(sheet->proceedButton(), Qt::LeftButton);
    // A ten-digit number leaves its error on the field and sends no order.
    EXPECT_EQ(sheet->walletNumberField()->errorText(), QStringLiteral("Enter a valid phone number"));
    QCoreApplication::processEvents();
    EXPECT_EQ(requestsTo(checkout_test::kOrderPath), 0u);

    // A good one goes as typed, spaces and all.
    typeNumber(sheet, QStringLiteral(" 01012345678 "));
    QTest::mouseClick(sheet->proceedButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !results.empty(); }));
    EXPECT_EQ(sent("payment_slug")->content, "fawaterak");
    EXPECT_EQ(sent("payment_method_id")->content, "4");
    EXPECT_EQ(sent("coupon")->content, "SAVE20");
    ASSERT_TRUE(sent("mobile_wallet_number").has_value());
    // The number goes untrimmed even though validation trims it.
    EXPECT_EQ(sent("mobile_wallet_number")->content, " 01012345678 ");
    // Redirect is false here, matching method 4's flag.
    EXPECT_EQ(results, (std::vector<std::pair<QString, bool>>{{QStringLiteral("Sent to your wallet."), false}}));
    navigator->finishTransitions();
    // After success the sheet closes, leaving only the /below page.
    EXPECT_EQ(navigator->pageCount(), 1);

    // Typed for the wallet, then the card chosen: no number at all.
    sheet = openSheet();
    ASSERT_NE(sheet, nullptr);
    sheet->tileOf(4)->tap();
    typeNumber(sheet, QStringLiteral("01012345678"));
    // Switching to the card hides the field, and the typed number is dropped from the order.
    sheet->tileOf(2)->tap();
    EXPECT_FALSE(sheet->walletNumberField()->isVisibleTo(sheet));
    QTest::mouseClick(sheet->proceedButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return results.size() == 2; }));
    EXPECT_EQ(sent("payment_method_id")->content, "2");
    EXPECT_FALSE(sent("mobile_wallet_number").has_value());
    EXPECT_FALSE(sent("coupon").has_value());
    // Redirect is true, matching method 2's flag.
    EXPECT_TRUE(results.back().second);
}

// The methods are one radio group for the keyboard: the sheet opens on the
// first, one Tab stop (the chosen one), the arrows move along and choose,
// the other way in Arabic across the line.
TEST_F(PaymentMethodsBottomSheetTest, TheMethodsAreOneRadioGroupForTheKeys)
{
    PaymentMethodsBottomSheet *sheet = openSheet();
    ASSERT_NE(sheet, nullptr);
    // Several rounds of events let the sheet settle its focus on the first tile.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    BorderedBox *card = sheet->tileOf(2);
    BorderedBox *wallet = sheet->tileOf(4);
    EXPECT_EQ(window.focusWidget(), card);
    // Tests the TabFocus bit, so only the chosen tile is a Tab stop.
    const auto tabStop = [](const QWidget *tile) { return (tile->focusPolicy() & Qt::TabFocus) != 0; };
    EXPECT_TRUE(tabStop(card));
    EXPECT_FALSE(tabStop(wallet));

    // Down both moves and chooses: the border, the checked state and the Tab stop all follow the
    // focus.
    QTest::keyClick(card, Qt::Key_Down);
    EXPECT_EQ(window.focusWidget(), wallet);
    EXPECT_EQ(wallet->borderWidth(), 2);
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(wallet)->state().checked);
    EXPECT_FALSE(tabStop(card));
    EXPECT_TRUE(tabStop(wallet));
    // Past the last nothing moves.
    QTest::keyClick(wallet, Qt::Key_Down);
    EXPECT_EQ(window.focusWidget(), wallet);
    // In left-to-right, Left steps back to the previous method.
    QTest::keyClick(wallet, Qt::Key_Left);
    EXPECT_EQ(window.focusWidget(), card);
    EXPECT_EQ(card->borderWidth(), 2);

    sheet->setLayoutDirection(Qt::RightToLeft);
    // In right-to-left, Left steps forward, while Up still steps back.
    QTest::keyClick(card, Qt::Key_Left);
    EXPECT_EQ(window.focusWidget(), wallet);
    QTest::keyClick(wallet, Qt::Key_Up);
    EXPECT_EQ(window.focusWidget(), card);
}

TEST_F(PaymentMethodsBottomSheetTest, AFailedOrderKeepsTheSheetOpenWithItsChoice)
{
    // A 503 reply; its message is expected in the snack bar.
    server.reply("POST", checkout_test::kOrderPath, Reply::message("The gateway is busy.", 503));
    PaymentMethodsBottomSheet *sheet = openSheet();
    ASSERT_NE(sheet, nullptr);
    sheet->tileOf(2)->tap();
    QTest::mouseClick(sheet->proceedButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !snackBarText().isEmpty(); }));
    EXPECT_EQ(snackBarText(), QStringLiteral("The gateway is busy."));
    navigator->finishTransitions();
    // The same sheet is still open with its choice kept, and the callback was never called.
    EXPECT_EQ(navigator->currentPage()->findChild<PaymentMethodsBottomSheet *>(), sheet);
    ASSERT_TRUE(sheet->chosen());
    EXPECT_EQ(sheet->chosen()->paymentMethodId, 2);
    EXPECT_TRUE(results.empty());
}

TEST_F(PaymentMethodsBottomSheetTest, NamesFollowTheLanguageAndAnEmptyListSaysSo)
{
    // Both the session language and the loaded texts are switched; the tile then shows the Arabic
    // name.
    h.language().set(QStringLiteral("ar"));
    AppLocalizations::load(QStringLiteral("ar"));
    PaymentMethodsBottomSheet *sheet = openSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->tileOf(2)->findChildren<QLabel *>().front()->text(), QStringLiteral("بطاقة بنكية"));
    navigator->pop();
    navigator->finishTransitions();

    AppLocalizations::load(QStringLiteral("en"));
    h.language().set(QStringLiteral("en"));
    // A reply with no methods key; an empty callback is passed because no result is expected.
    server.reply("GET", kMethods, Reply::json(R"({"data":{"gateway":"fawaterak"}})"));
    PaymentMethodsBottomSheet::show(navigator->currentPage(), h.container, QStringLiteral("intro-c"), std::nullopt,
                                    {});
    navigator->finishTransitions();
    auto *empty = navigator->currentPage()->findChild<PaymentMethodsBottomSheet *>();
    ASSERT_NE(empty, nullptr);
    QLabel *text = nullptr;
    // The assignment inside the wait keeps the label once it appears.
    ASSERT_TRUE(waitUntil([&] { return (text = empty->findChild<QLabel *>(QStringLiteral("noPaymentMethods"))); }));
    EXPECT_EQ(text->text(), QStringLiteral("No payment methods available"));
    // With no methods the sheet has no proceed button.
    EXPECT_EQ(empty->proceedButton(), nullptr);
}

} // namespace

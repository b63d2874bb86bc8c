#include <optional>
#include <utility>
#include <vector>
#include <string>

#include <gtest/gtest.h>

#include <QPointer>

#include <QScrollArea>

#include <QScrollBar>

#include <QLabel>
#include <QLineEdit>
#include <QApplication>
#include <QRadioButton>
#include <QTest>

#include "checkout_window_test_support.h"
#include "core/api/widgets/app_error_widget.h"
#include "core/widgets/app_buttons.h"
#include "core/routes/snack_bar_host.h"
#include "features/checkout/models/manual_payment_args.h"
#include "features/checkout/models/payment_success_args.h"
#include "features/checkout/models/payment_under_review_args.h"
#include "features/checkout/presentation/checkout_notifier.h"
#include "features/checkout/presentation/checkout_screen.h"
#include "features/checkout/presentation/checkout_sections.h"
#include "features/checkout/presentation/payment_methods_bottom_sheet.h"
#include "features/checkout/presentation/payment_webview_notifier.h"
#include "core/widgets/bordered_box.h"
#include "core/widgets/side_by_side_columns.h"
#include "core/design_system/app_theme.h"
#include "support/course_test_support.h"
#include "support/focus_walk.h"
#include "support/text_recorder.h"
#include "support/run_task.h"
#include "support/wait_until.h"

using norvelanta::fixture::Reply;
using norvelanta::fixture::Request;
using norvelanta::test::RecordingRouter;
using norvelanta::test::runTask;
using norvelanta::test::waitUntil;
using Json = nlohmann::ordered_json;

namespace {

const std::string kPrice = "/api/v1/courses/get-price/intro-c";

Reply quote(double original, double discount, double tax, double total, std::optional<std::string> coupon = {})
{
    return Reply::json(Json{{"data",
                             {{"original_price", original},
                              {"discounted_price", discount},
                              {"price_before_tax", original - discount},
                              {"tax_value", tax},
                              {"coupon_code", coupon ? Json(*coupon) : Json(nullptr)},
                              {"total_price", total}}}}
                           .dump());
}

// The demo's coupons: SAVE20 a fifth off, FREE100 everything; any other is
// refused.
Reply priceFor(const Request &request)
{
    const std::optional<std::string> coupon = request.queryValue("coupon");
    if (!coupon)
        return quote(500, 0, 70, 570);
    if (*coupon == "SAVE20")
        return quote(500, 100, 56, 456, "SAVE20");
    if (*coupon == "FREE100")
        return quote(500, 500, 0, 0, "FREE100");
    return Reply::message("The coupon code is invalid or has expired.", 422);
}

AppRoute checkoutRoute()
{
    return {QStringLiteral("/checkout"), QStringLiteral("/checkout"),
            [](state::Container &c, const RouteRequest &r) -> QWidget * {
                return new CheckoutScreen(c, std::any_cast<std::shared_ptr<const Course>>(r.argument));
            }};
}

class CheckoutNotifierTest : public ::testing::Test {
protected:
    CheckoutNotifierTest() { server.on("GET", kPrice, priceFor); }

    CheckoutNotifier &notifier() { return h.container.notifier(checkoutNotifierProvider); }
    CheckoutState state() { return h.container.read(checkoutNotifierProvider); }
    std::optional<std::string> askedCoupon() { return server.lastRequest()->queryValue("coupon"); }

    norvelanta::fixture::Server server;
    api_test::Harness h{server};
    state::Subscription kept = h.container.listen(checkoutNotifierProvider, [](const auto *, const auto &) {});
};

TEST_F(CheckoutNotifierTest, QuoteAndCouponActionsEachLoadTheirOwnField)
{
    // The first quote: the quote loads, the coupon action stays.
    auto first = notifier().getCoursePrice(QStringLiteral("intro-c"));
    EXPECT_TRUE(state().coursePrice.isLoading());
    EXPECT_TRUE(state().applyCoupon.isData());
    runTask(std::move(first));
    ASSERT_NE(state().quote(), nullptr);
    EXPECT_DOUBLE_EQ(state().quote()->totalPrice, 570);
    EXPECT_FALSE(askedCoupon());
    EXPECT_FALSE(state().couponApplied());

    // A coupon: the action loads, the quote stays until the answer.
    const auto before = state().quote();
    auto apply = notifier().getCoursePrice(QStringLiteral("intro-c"), QStringLiteral("SAVE20"));
    EXPECT_TRUE(state().applyCoupon.isLoading());
    EXPECT_EQ(state().quote(), before);
    runTask(std::move(apply));
    EXPECT_EQ(askedCoupon(), "SAVE20");
    EXPECT_TRUE(state().couponApplied());
    EXPECT_DOUBLE_EQ(state().quote()->totalPrice, 456);
    EXPECT_TRUE(state().applyCoupon.isData());

    // A refused coupon keeps the quote with its coupon.
    const auto applied = state().quote();
    runTask(notifier().getCoursePrice(QStringLiteral("intro-c"), QStringLiteral("NOPE")));
    EXPECT_TRUE(state().applyCoupon.isError());
    EXPECT_EQ(state().quote(), applied);

    // Removing asks without a coupon; a failure keeps it applied.
    server.reply("GET", kPrice, Reply::message("Try later.", 500));
    runTask(notifier().removeAppliedCoupon(QStringLiteral("intro-c")));
    EXPECT_FALSE(askedCoupon());
    EXPECT_TRUE(state().applyCoupon.isError());
    EXPECT_TRUE(state().couponApplied());
    server.on("GET", kPrice, priceFor);
    runTask(notifier().removeAppliedCoupon(QStringLiteral("intro-c")));
    EXPECT_FALSE(state().couponApplied());
    EXPECT_TRUE(state().applyCoupon.isData());
    EXPECT_DOUBLE_EQ(state().quote()->totalPrice, 570);

    // A first quote that fails replaces the quote with the error.
    server.reply("GET", kPrice, Reply::message("Down.", 500));
    runTask(notifier().getCoursePrice(QStringLiteral("intro-c")));
    EXPECT_TRUE(state().coursePrice.isError());
    EXPECT_TRUE(state().applyCoupon.isData());
}

class CheckoutScreenTest : public checkout_test::CheckoutWindowTest {
protected:
    CheckoutScreenTest() : CheckoutWindowTest({checkoutRoute()})
    {
        server.on("GET", kPrice, priceFor);
        server.reply("POST", checkout_test::kOrderPath,
                     Reply::json(R"({"success":true,"message":"You are now enrolled in the course.","data":null})"));
    }

    // The checkout with its first quote in.
    CheckoutScreen *openCheckout()
    {
        auto *screen = open<CheckoutScreen>(QStringLiteral("/checkout"), course_test::course("intro-c", "Intro to C"));
        if (screen == nullptr || !waitUntil([&] { return screen->proceedButton() && dialogsClosed(); }))
            return nullptr;
        // The button finds its place (under the tiles or at the foot) once
        // the columns know their width.
        if (!waitUntil([&] { return screen->proceedButton()->height() > 0; }))
            return nullptr;
        return screen;
    }
    bool dialogsClosed() const { return navigator->pageCount() == 2; }
    void applyCoupon(CheckoutScreen *screen, const QString &text)
    {
        screen->couponSection()->field()->setText(text);
        QTest::mouseClick(screen->couponSection()->applyButton(), Qt::LeftButton);
    }
    bool settle() { return waitUntil([&] { return dialogsClosed() && server.requestCount() > 0; }); }
};

TEST_F(CheckoutScreenTest, CouponsChangeTheQuoteAndAZeroTotalEnrolsWithTheCoupon)
{
    CheckoutScreen *screen = openCheckout();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(requestsTo(kPrice), 1u);
    EXPECT_EQ(screen->pricingSection()->totalValue()->text(), QStringLiteral("EGP 570"));
    EXPECT_FALSE(screen->pricingSection()->discountRow()->isVisibleTo(screen));
    EXPECT_TRUE(screen->paymentMethodSection()->isVisibleTo(screen));
    EXPECT_EQ(screen->proceedButton()->text(), QStringLiteral("Proceed to Payment"));

    // Blank sends nothing; spaces around a code are dropped.
    applyCoupon(screen, QStringLiteral("   "));
    QCoreApplication::processEvents();
    EXPECT_EQ(requestsTo(kPrice), 1u);
    applyCoupon(screen, QStringLiteral("  SAVE20 "));
    ASSERT_TRUE(waitUntil([&] { return requestsTo(kPrice) == 2 && dialogsClosed(); }));
    ASSERT_TRUE(waitUntil([&] { return screen->couponSection()->showsAppliedCode(); }));
    EXPECT_EQ(server.lastRequest()->queryValue("coupon"), "SAVE20");
    EXPECT_EQ(screen->couponSection()->appliedLine()->text(), QStringLiteral("Coupon SAVE20 applied successfully"));
    EXPECT_TRUE(screen->pricingSection()->discountRow()->isVisibleTo(screen));
    EXPECT_EQ(screen->pricingSection()->discountValue()->text(), QStringLiteral("- EGP 100"));

    // A refused code: the server's message, the invalid line with the text
    // as typed, and the quote kept.
    applyCoupon(screen, QStringLiteral("NOPE "));
    ASSERT_TRUE(waitUntil([&] { return requestsTo(kPrice) == 3 && dialogsClosed(); }));
    ASSERT_TRUE(waitUntil([&] { return !snackBarText().isEmpty(); }));
    EXPECT_EQ(snackBarText(), QStringLiteral("The coupon code is invalid or has expired."));
    EXPECT_TRUE(screen->couponSection()->invalidLine()->isVisibleTo(screen));
    EXPECT_EQ(screen->couponSection()->invalidLine()->text(), QStringLiteral("Coupon NOPE  is not valid!"));
    EXPECT_EQ(screen->pricingSection()->totalValue()->text(), QStringLiteral("EGP 456"));

    // Removing brings the first quote back; the field keeps what was typed.
    QTest::mouseClick(screen->couponSection()->removeButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return requestsTo(kPrice) == 4 && dialogsClosed(); }));
    ASSERT_TRUE(waitUntil([&] { return !screen->couponSection()->showsAppliedCode(); }));
    EXPECT_FALSE(server.lastRequest()->queryValue("coupon"));
    EXPECT_EQ(screen->couponSection()->field()->text(), QStringLiteral("NOPE "));

    // The choice survives a zero total that hides it.
    screen->choose(PaymentOptionMethod::online);
    applyCoupon(screen, QStringLiteral("FREE100"));
    ASSERT_TRUE(waitUntil([&] { return requestsTo(kPrice) == 5 && dialogsClosed(); }));
    ASSERT_TRUE(waitUntil([&] { return !screen->paymentMethodSection()->isVisibleTo(screen); }));
    EXPECT_EQ(screen->proceedButton()->text(), QStringLiteral("Enroll now"));
    EXPECT_EQ(screen->chosenMethod(), PaymentOptionMethod::online);

    // "Enroll now" enrols for free with the coupon, then the success screen.
    QTest::mouseClick(screen->proceedButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return requestsTo(checkout_test::kOrderPath) == 1 && !router().navigations().empty(); }));
    const auto order = *server.lastRequest();
    ASSERT_NE(order.part("payment_slug"), nullptr);
    EXPECT_EQ(order.part("payment_slug")->content, "free_payment");
    ASSERT_NE(order.part("coupon"), nullptr);
    EXPECT_EQ(order.part("coupon")->content, "FREE100");
    ASSERT_EQ(router().trail(), QStringList{QStringLiteral("go /payment_success")});
    const auto *args = router().navigations().front().valueAs<PaymentSuccessArgs>();
    ASSERT_NE(args, nullptr);
    EXPECT_EQ(args->courseName, QStringLiteral("Intro to C"));
    EXPECT_EQ(args->courseSlug, QStringLiteral("intro-c"));
}

// The sections start at the top under the bar and stay where they are when
// the coupon's message comes. Narrow, the button is fixed under them; where
// the window holds two columns (a short desktop window too), the course and
// coupon stand beside the price and the tiles, the tiles whole in view and
// the button right under them; every column keeps a readable width, a price
// near its label. The button is kept clear of snack bars wherever it stands.
TEST_F(CheckoutScreenTest, TheColumnsFollowTheWindowAndTheTilesShowWhole)
{
    struct Case {
        QSize size;
        bool sideBySide;
    };
    const Case cases[] = {
        {{480, 900}, false}, {{1280, 720}, true}, {{900, 600}, true}, {{1920, 1000}, true}};
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        window.setLayoutDirection(direction);
        for (const Case &c : cases) {
            SCOPED_TRACE(QStringLiteral("%1x%2 %3")
                             .arg(c.size.width())
                             .arg(c.size.height())
                             .arg(direction == Qt::RightToLeft ? "rtl" : "ltr")
                             .toStdString());
            window.resize(c.size);
            navigator->resize(c.size);
            CheckoutScreen *screen = openCheckout();
            ASSERT_NE(screen, nullptr);
            QCoreApplication::processEvents();
            const auto placed = [screen](const QWidget *part) {
                return QRect(part->mapTo(screen, QPoint(0, 0)), part->size());
            };
            ASSERT_NE(screen->columns(), nullptr);
            EXPECT_EQ(screen->columns()->sideBySide(), c.sideBySide);
            QPointer<QWidget> coupon = screen->couponSection();
            const int couponTop = coupon->mapTo(screen, QPoint(0, 0)).y();
            EXPECT_LT(couponTop, screen->height() / 2);
            EXPECT_EQ(screen->scrollArea()->verticalScrollBar()->value(), 0);
            ASSERT_NE(screen->bottomArea(), nullptr);
            EXPECT_EQ(screen->bottomArea()->isAncestorOf(screen->proceedButton()), !c.sideBySide);
            EXPECT_TRUE(SnackBarHost::keptClear(screen->proceedButton()) ||
                        SnackBarHost::keptClear(screen->bottomArea()));

            for (const PaymentOptionMethod method : {PaymentOptionMethod::manual, PaymentOptionMethod::online}) {
                const QWidget *tile = screen->paymentMethodSection()->tile(method);
                const QRect inView(tile->mapTo(screen->scrollArea()->viewport(), QPoint(0, 0)), tile->size());
                if (c.sideBySide) {
                    EXPECT_TRUE(screen->scrollArea()->viewport()->rect().contains(inView))
                        << inView.top() << " " << inView.bottom();
                }
            }
            const QRect tiles = placed(screen->paymentMethodSection());
            const QRect button = placed(screen->proceedButton());
            EXPECT_TRUE(screen->rect().contains(button));
            EXPECT_GE(button.top(), tiles.bottom());
            if (c.sideBySide) {
                EXPECT_LE(button.top() - tiles.bottom(), 60);
                // The course at the reading start.
                const int course = placed(screen->couponSection()).center().x();
                EXPECT_EQ(course > tiles.center().x(), direction == Qt::RightToLeft);
            }
            for (const QWidget *section : std::initializer_list<const QWidget *>{
                     screen->couponSection(), screen->pricingSection(), screen->paymentMethodSection()})
                EXPECT_LE(section->width(), ScreenFrame::kReadableColumnWidth);

            applyCoupon(screen, QStringLiteral("WRONG"));
            ASSERT_TRUE(waitUntil([&] { return screen->couponSection()->invalidLine()->isVisibleTo(screen); }));
            QCoreApplication::processEvents();
            ASSERT_FALSE(coupon.isNull());
            EXPECT_EQ(coupon->mapTo(screen, QPoint(0, 0)).y(), couponTop);
            dismissSnackBar();
            // The next one opens on a state of its own.
            navigator->pop();
            navigator->finishTransitions();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents();
        }
    }
}

// From the keyboard alone: once the quote is in, the focus is on a control
// of the page other than its back arrow; the coupon
// field shows that it has the focus; the two ways to pay are one radio
// group, one Tab stop whose arrow keys move to the other and choose it.
TEST_F(CheckoutScreenTest, FromTheKeyboardTheFocusStartsOnThePageAndTheWaysToPayAreOneRadioGroup)
{
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    CheckoutScreen *screen = openCheckout();
    ASSERT_NE(screen, nullptr);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    QWidget *opened = QApplication::focusWidget();
    ASSERT_NE(opened, nullptr);
    EXPECT_TRUE(screen->isAncestorOf(opened)) << opened->metaObject()->className();

    const QList<QWidget *> walk = norvelanta::test::tabWalk(true);
    ASSERT_GE(walk.size(), 2);
    // Round the ring back to where it opened.
    EXPECT_EQ(walk.last(), opened);
    // Not on the back arrow.
    EXPECT_FALSE(opened->property("norvelantaBackControl").toBool());
    QRadioButton *manual = screen->paymentMethodSection()->radio(PaymentOptionMethod::manual);
    QRadioButton *online = screen->paymentMethodSection()->radio(PaymentOptionMethod::online);
    EXPECT_TRUE(walk.contains(manual));
    EXPECT_FALSE(walk.contains(online)) << "one Tab stop for the group";
    EXPECT_TRUE(walk.contains(screen->couponSection()->field()));
    EXPECT_TRUE(walk.contains(screen->proceedButton()));

    // The coupon field's box shows the focus while the field has it.
    auto *couponBox = screen->couponSection()->findChild<BorderedBox *>(QStringLiteral("couponBox"));
    ASSERT_NE(couponBox, nullptr);
    const auto edge = [&] {
        const QImage drawn = couponBox->grab().toImage();
        return QColor(drawn.pixel(0, drawn.height() / 2));
    };
    screen->setFocus(Qt::OtherFocusReason);
    EXPECT_FALSE(couponBox->marksFocus());
    const QColor resting = edge();
    for (int i = 0; i < walk.size() && QApplication::focusWidget() != screen->couponSection()->field(); ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), screen->couponSection()->field());
    EXPECT_TRUE(couponBox->marksFocus());
    EXPECT_NE(edge(), resting);
    EXPECT_EQ(edge().rgb(), AppTheme::colors().primary().rgb());

    // The radio group, in either direction of the page: the arrows move the
    // focus to the other way to pay and choose it; Space chooses.
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        SCOPED_TRACE(direction == Qt::RightToLeft ? "rtl" : "ltr");
        screen->setLayoutDirection(direction);
        QCoreApplication::processEvents();
        manual->setFocus(Qt::TabFocusReason);
        QTest::keyClick(manual, Qt::Key_Space);
        EXPECT_TRUE(screen->paymentMethodSection()->shownChosen(PaymentOptionMethod::manual));
        QTest::keyClick(manual, Qt::Key_Down);
        EXPECT_EQ(QApplication::focusWidget(), online);
        EXPECT_TRUE(screen->paymentMethodSection()->shownChosen(PaymentOptionMethod::online));
        EXPECT_FALSE(screen->paymentMethodSection()->shownChosen(PaymentOptionMethod::manual));
        QTest::keyClick(online, Qt::Key_Up);
        EXPECT_EQ(QApplication::focusWidget(), manual);
        EXPECT_TRUE(screen->paymentMethodSection()->shownChosen(PaymentOptionMethod::manual));
        // Towards the other tile, on whichever side it stands.
        const Qt::Key towardsOnline = online->mapToGlobal(QPoint()).x() > manual->mapToGlobal(QPoint()).x()
                                          ? Qt::Key_Right
                                          : Qt::Key_Left;
        QTest::keyClick(manual, towardsOnline);
        EXPECT_EQ(QApplication::focusWidget(), online);
        EXPECT_TRUE(screen->paymentMethodSection()->shownChosen(PaymentOptionMethod::online));
        // Chosen by the keyboard, the checkout goes on with it.
        QTest::mouseClick(screen->proceedButton(), Qt::LeftButton);
        navigator->finishTransitions();
        EXPECT_NE(navigator->currentPage()->findChild<PaymentMethodsBottomSheet *>(), nullptr);
        navigator->pop();
        navigator->finishTransitions();
        // Tab stops once in the group, on the chosen way.
        screen->setFocus(Qt::OtherFocusReason);
        const QList<QWidget *> again = norvelanta::test::tabWalk(true);
        EXPECT_TRUE(again.contains(online));
        EXPECT_FALSE(again.contains(manual));
    }
}

// Apply from the keyboard (Enter in the field, or Space on the button) keeps
// the focus on the coupon's controls through its loading dialog, whether the
// code is taken or refused; removing it keeps the focus in the section too.
TEST_F(CheckoutScreenTest, ApplyByKeyKeepsTheFocusOnTheCouponsControls)
{
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    CheckoutScreen *screen = openCheckout();
    ASSERT_NE(screen, nullptr);
    CheckoutCouponSection *coupon = screen->couponSection();
    const auto focusOnTheCoupon = [&] {
        QWidget *focus = QApplication::focusWidget();
        return focus == coupon->applyButton() || focus == coupon->field();
    };
    struct Press {
        const char *name;
        QString code;
        bool byEnter;
        bool taken;
    };
    int asked = int(requestsTo(kPrice));
    for (const Press &press : {Press{"refused, Space on Apply", QStringLiteral("NOPE"), false, false},
                               Press{"taken, Enter in the field", QStringLiteral("SAVE20"), true, true}}) {
        SCOPED_TRACE(press.name);
        coupon->field()->setFocus(Qt::TabFocusReason);
        coupon->field()->setText(press.code);
        if (press.byEnter) {
            QTest::keyClick(coupon->field(), Qt::Key_Return);
        } else {
            coupon->applyButton()->setFocus(Qt::TabFocusReason);
            QTest::keyClick(coupon->applyButton(), Qt::Key_Space);
        }
        ++asked;
        ASSERT_TRUE(waitUntil([&] { return int(requestsTo(kPrice)) == asked && dialogsClosed(); }));
        ASSERT_TRUE(waitUntil([&] { return coupon->showsAppliedCode() == press.taken; }));
        // Taken, the field gives way to the applied code once it has faded.
        if (press.taken) {
            ASSERT_TRUE(waitUntil([&] { return !coupon->field()->isVisible(); }));
        }
        QCoreApplication::processEvents();
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        EXPECT_TRUE(QApplication::focusWidget()->isVisible());
        EXPECT_TRUE(focusOnTheCoupon()) << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "nothing");
    }

    // Removed by key, the code goes and the focus stays in the section.
    coupon->removeButton()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(coupon->removeButton(), Qt::Key_Space);
    ++asked;
    ASSERT_TRUE(waitUntil([&] { return int(requestsTo(kPrice)) == asked && dialogsClosed(); }));
    ASSERT_TRUE(waitUntil([&] { return !coupon->showsAppliedCode(); }));
    QCoreApplication::processEvents();
    QWidget *focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    EXPECT_TRUE(coupon->isAncestorOf(focus)) << focus->metaObject()->className();
    EXPECT_TRUE(focus->isVisible());
}

TEST_F(CheckoutScreenTest, TheProceedButtonFollowsTheChoice)
{
    CheckoutScreen *screen = openCheckout();
    ASSERT_NE(screen, nullptr);

    // Nothing chosen: the warning, in the screen's language.
    const std::vector<std::pair<const char *, QString>> warnings = {
        {"en", QStringLiteral("Please select a payment method")},
        {"ar", QStringLiteral(u"يرجى اختيار طريقة دفع")},
        {"en", QStringLiteral("Please select a payment method")},
    };
    for (const auto &[language, warning] : warnings) {
        SCOPED_TRACE(language);
        AppLocalizations::load(QString::fromLatin1(language));
        screen->setLocale(QLocale(QString::fromLatin1(language)));
        QTest::mouseClick(screen->proceedButton(), Qt::LeftButton);
        EXPECT_EQ(snackBarText(), warning);
        EXPECT_TRUE(router().navigations().empty());
        dismissSnackBar();
    }
    AppLocalizations::load(QStringLiteral("en"));

    // Manual transfer: its screen with the course and the quote.
    screen->paymentMethodSection()->tile(PaymentOptionMethod::manual)->tap();
    EXPECT_TRUE(screen->paymentMethodSection()->shownChosen(PaymentOptionMethod::manual));
    QTest::mouseClick(screen->proceedButton(), Qt::LeftButton);
    ASSERT_EQ(router().trail(), QStringList{QStringLiteral("push /manual_payment")});
    const auto *manual = router().navigations().back().valueAs<ManualPaymentArgs>();
    ASSERT_NE(manual, nullptr);
    EXPECT_EQ(manual->courseSlug, QStringLiteral("intro-c"));
    EXPECT_EQ(manual->courseName, QStringLiteral("Intro to C"));
    EXPECT_DOUBLE_EQ(manual->totalPrice, 570);
    EXPECT_FALSE(manual->couponCode);

    // Online: the methods sheet opens over the checkout.
    screen->paymentMethodSection()->tile(PaymentOptionMethod::online)->tap();
    QTest::mouseClick(screen->proceedButton(), Qt::LeftButton);
    navigator->finishTransitions();
    EXPECT_EQ(navigator->currentPage()->findChild<PaymentMethodsBottomSheet *>() != nullptr, true);
    navigator->pop();
    navigator->finishTransitions();

    // What the sheet hands back.
    CheckoutResponse withoutPage{QStringLiteral("Continue."), CheckoutResponseData{}};
    screen->onOnlineOrder(withoutPage, true);
    EXPECT_EQ(router().navigations().size(), 1u);
    CheckoutResponse withPage = withoutPage;
    withPage.data->paymentUrl = QStringLiteral("https://gw.example/pay/1");
    screen->onOnlineOrder(withPage, true);
    ASSERT_EQ(router().trail().back(), QStringLiteral("push /payment_webview"));
    EXPECT_EQ(*router().navigations().back().valueAs<QString>(), QStringLiteral("https://gw.example/pay/1"));
    CheckoutResponse reference{QStringLiteral("Pay with the code."), CheckoutResponseData{}};
    reference.data->fawry = Fawry{QStringLiteral("981"), QStringLiteral("tomorrow")};
    screen->onOnlineOrder(reference, false);
    ASSERT_EQ(router().trail().back(), QStringLiteral("go /payment_under_review"));
    const auto *review = router().navigations().back().valueAs<PaymentUnderReviewArgs>();
    ASSERT_NE(review, nullptr);
    EXPECT_EQ(review->message, QStringLiteral("Pay with the code."));
    EXPECT_EQ(review->courseSlug, QStringLiteral("intro-c"));
    ASSERT_TRUE(review->fawry);
    EXPECT_EQ(review->fawry->fawryCode, QStringLiteral("981"));
    EXPECT_FALSE(review->wallet);
}

TEST_F(CheckoutScreenTest, ThePaymentPagesOutcome)
{
    CheckoutScreen *screen = openCheckout();
    ASSERT_NE(screen, nullptr);
    auto &outcome = h.container.notifier(paymentWebViewNotifierProvider);

    // A failure: the snack bar, then ready to report again.
    outcome.report(PaymentWebViewResult::failure);
    EXPECT_EQ(snackBarText(), QStringLiteral("Payment failed"));
    EXPECT_EQ(h.container.read(paymentWebViewNotifierProvider), PaymentWebViewResult::initial);
    EXPECT_TRUE(router().navigations().empty());

    // A success: the success screen alone, no dialog left over.
    outcome.report(PaymentWebViewResult::success);
    EXPECT_EQ(router().trail(), QStringList{QStringLiteral("go /payment_success")});
    EXPECT_TRUE(dialogsClosed());
}

TEST_F(CheckoutScreenTest, AFailedFirstQuoteOffersARetry)
{
    server.replyQueue("GET", kPrice, {Reply::message("Down for a moment.", 500), quote(500, 0, 70, 570)});
    auto *screen = open<CheckoutScreen>(QStringLiteral("/checkout"), course_test::course("intro-c", "Intro to C"));
    ASSERT_NE(screen, nullptr);
    AppErrorWidget *error = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (error = screen->findChild<AppErrorWidget *>()) && error->isVisibleTo(screen); }));
    EXPECT_EQ(error->message(), QStringLiteral("Down for a moment."));
    QTest::mouseClick(error->retryButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return screen->proceedButton() != nullptr; }));
    EXPECT_EQ(requestsTo(kPrice), 2u);
    EXPECT_FALSE(server.lastRequest()->queryValue("coupon"));
}

// The amounts of the price lines end in one place, the trailing edge, long
// or short: at the right in English, at the left in Arabic.
TEST_F(CheckoutScreenTest, ThePricesAlignAtTheTrailingEdgeInBothLanguages)
{
    server.on("GET", kPrice, [](const Request &) { return quote(300, 26.4, 0, 273.6, "SAVE"); });
    for (const char *code : {"en", "ar"}) {
        SCOPED_TRACE(code);
        const bool arabic = QLatin1String(code) == QLatin1String("ar");
        AppLocalizations::load(QString::fromLatin1(code));
        h.language().set(QString::fromLatin1(code));
        window.setLayoutDirection(arabic ? Qt::RightToLeft : Qt::LeftToRight);
        window.setLocale(QLocale(QString::fromLatin1(code)));
        CheckoutScreen *screen = openCheckout();
        ASSERT_NE(screen, nullptr);
        // A new language asks for the quote again.
        ASSERT_TRUE(waitUntil([&] {
            return screen->pricingSection() && screen->pricingSection()->discountRow()->isVisibleTo(screen) &&
                   dialogsClosed();
        }));
        QCoreApplication::processEvents();
        CheckoutPricingSection *pricing = screen->pricingSection();
        EXPECT_NE(pricing->originalValue()->text().size(), pricing->totalValue()->text().size());
        std::vector<qreal> ends;
        for (QLabel *value : {pricing->originalValue(), pricing->discountValue(), pricing->taxValue(), pricing->totalValue()}) {
            TextRecorder recorder(value->size());
            value->render(&recorder);
            const auto extent = recorder.extent();
            ASSERT_TRUE(extent) << value->objectName().toStdString();
            const qreal x = value->mapTo(pricing, QPoint(0, 0)).x();
            ends.push_back(arabic ? x + extent->first : x + extent->second);
        }
        for (const qreal end : ends)
            EXPECT_NEAR(end, ends.front(), 1.0);
        // At the trailing side of the box.
        EXPECT_EQ(ends.front() < pricing->width() / 2, arabic);
        navigator->pop();
        navigator->finishTransitions();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace

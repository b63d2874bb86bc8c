/*
 * Builds the checkout screen and keeps it in step with the checkout notifier: each new state goes
 * through apply(), which picks the loading, error or data view and pushes the quote into the
 * sections. buildContent() builds the sections and the proceed button only when the view shows
 * data, and they go with it when a loading or error view takes its place, so most members are
 * guarded pointers that may be null. Outcomes come back through listeners on the web-view and
 * free-payment notifiers and through the methods sheet's callback, and each leads to a payment
 * result route.
 */
#include "features/checkout/presentation/checkout_screen.h"

#include <QEvent>
#include <QLabel>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include "core/api/widgets/async_state_widget.h"
#include "core/api/widgets/loading_widget.h"
#include "core/design_system/app_text_style.h"
#include "core/extensions/screen_ref_extension.h"
#include "core/routes/app_router.h"
#include "core/routes/snack_bar_host.h"
#include "core/utils/price_formatter.h"
#include "core/utils/snack_bars.h"
#include "core/widgets/app_app_bar.h"
#include "core/widgets/app_buttons.h"
#include "core/widgets/app_text.h"
#include "core/widgets/side_by_side_columns.h"
#include "features/checkout/models/manual_payment_args.h"
#include "features/checkout/models/payment_success_args.h"
#include "features/checkout/presentation/back_to_course.h"
#include "features/checkout/models/payment_under_review_args.h"
#include "features/checkout/presentation/checkout_sections.h"
#include "features/checkout/presentation/free_payment_notifier.h"
#include "features/checkout/presentation/payment_methods_bottom_sheet.h"
#include "features/checkout/presentation/payment_webview_notifier.h"
#include "generated/l10n/app_localizations.h"
#include "state/container.h"

CheckoutScreen::CheckoutScreen(state::Container &container, const std::shared_ptr<const Course> &course,
                               QWidget *parent)
    : ScreenFrame(parent), m_container(container), m_course(course),
      m_title(appText(AppTextStyle::workSans16pxSemibold(), nullptr, {.wordWrap = false}))
{
    setObjectName(QStringLiteral("checkoutScreen"));
    setAppBar(new AppAppBar(container, m_title, true));
    // A copy of the state at construction; apply() refreshes it on each change, and proceed() and
    // retranslate() read the quote from it.
    m_state = container.read(checkoutNotifierProvider);
    // The button stands fixed under the sections, which start at the top;
    // it comes with them (a state already in builds them at once).
    m_proceedSlot = new QWidget;
    columnLayout(m_proceedSlot);
    // Shown as data once a quote is here; later quotes update the sections
    // in place, so the coupon box can cross-fade and the field keeps its text.
    m_view = new AsyncStateWidget<bool>(
        quoteShownOf(m_state), [this](bool) { return buildContent(); }, [this] { askQuote(); });
    setBody(m_view);
    setBottomArea(m_proceedSlot);

    // Every change of the checkout state, to the quote or to the coupon action, goes through
    // apply().
    m_stateWatch = container.listen(checkoutNotifierProvider,
                                    [this](const CheckoutState *, const CheckoutState &next) { apply(next); });
    m_couponListener = ScreenRefExtension::norvListen(
        this, container, checkoutNotifierProvider.select([](const CheckoutState &s) { return s.applyCoupon; }));
    // A success leads to the success screen. A failure shows a message and resets that notifier,
    // so it no longer holds the failure.
    m_webViewWatch = container.listen(paymentWebViewNotifierProvider,
                                      [this](const PaymentWebViewResult *, const PaymentWebViewResult &result) {
                                          if (result == PaymentWebViewResult::success) {
                                              goToSuccess();
                                          } else if (result == PaymentWebViewResult::failure) {
                                              SnackBars::showErrorSnackBar(
                                                  this,
                                                  AppLocalizations::of(locale()).checkoutScreenPaymentFailedMessage());
                                              m_container.notifier(paymentWebViewNotifierProvider).reset();
                                          }
                                      });
    // Only an answer with a body leads to success; the empty data held before the first order
    // leads nowhere.
    m_freeListener = ScreenRefExtension::norvListen(
        this, container, freePaymentNotifierProvider,
        NorvListenOptions<std::optional<CheckoutResponse>>{.whenData = [this](const auto &answer) {
            if (answer)
                goToSuccess();
        }});
    retranslate();
    // Applied once by hand for the state already there at construction.
    apply(m_state);
    // Right after the first build.
    QTimer::singleShot(0, this, [this] { askQuote(); });
}

// Only whether a quote exists reaches the view, as a bool; apply() pushes the quote itself into
// the sections.
CheckoutScreen::QuoteShown CheckoutScreen::quoteShownOf(const CheckoutState &state)
{
    const CheckoutState::PriceValue &price = state.coursePrice;
    if (price.isLoading())
        return QuoteShown::loading();
    if (price.hasError())
        return QuoteShown::error(price.error());
    // No quote yet shows the loading view too.
    return state.quote() ? QuoteShown::data(true) : QuoteShown::loading();
}

// Asks the quote without a coupon; the task is not awaited here.
void CheckoutScreen::askQuote()
{
    (void)m_container.notifier(checkoutNotifierProvider).getCoursePrice(m_course->slug);
}

QWidget *CheckoutScreen::buildContent()
{
    // The course and the coupon, then the price and the ways to pay: side
    // by side where the window is wide enough, so that a short one still
    // shows the tiles whole above the button.
    auto *course = new QWidget;
    QVBoxLayout *courseColumn = columnLayout(course);
    courseColumn->setSpacing(SideBySideColumns::kGap);
    // Each section is kept in a member so apply() and retranslate() can reach it; the guarded
    // pointers turn null once this content is destroyed.
    m_preview = new CheckoutCoursePreviewSection(m_container, *m_course, course);
    courseColumn->addWidget(m_preview);
    const QString slug = m_course->slug;
    m_coupon = new CheckoutCouponSection(
        [this, slug](const QString &code) {
            (void)m_container.notifier(checkoutNotifierProvider).getCoursePrice(slug, code);
        },
        [this, slug] { (void)m_container.notifier(checkoutNotifierProvider).removeAppliedCoupon(slug); }, course);
    courseColumn->addWidget(m_coupon);
    auto *payment = new QWidget;
    QVBoxLayout *paymentColumn = columnLayout(payment);
    paymentColumn->setSpacing(SideBySideColumns::kGap);
    m_pricing = new CheckoutPricingSection(payment);
    paymentColumn->addWidget(m_pricing);
    // The chosen method lives on the screen in m_chosen, not in the notifier, so it outlives
    // rebuilt sections; apply() shows it again.
    m_methods = new CheckoutPaymentMethodSection([this](PaymentOptionMethod method) { choose(method); }, payment);
    paymentColumn->addWidget(m_methods);
    // Side by side the button comes right under the tiles: the columns fit
    // the window, and a button fixed at its foot would stand far below.
    m_besideSlot = new QWidget(payment);
    m_besideSlot->setObjectName(QStringLiteral("proceedBesideSlot"));
    columnLayout(m_besideSlot);
    paymentColumn->addWidget(m_besideSlot);
    auto *content = new QWidget;
    QVBoxLayout *column = columnLayout(content);
    m_columns = new SideBySideColumns(course, payment, content);
    m_columns->setObjectName(QStringLiteral("checkoutColumns"));
    column->addWidget(m_columns);
    column->addStretch(1);
    // Each new arrangement of the columns may move the button between its two slots.
    connect(m_columns, &SideBySideColumns::arranged, this, [this] { placeProceed(); });
    // A rebuilt view (after a retry) brings its own.
    delete m_proceed.data();
    m_proceed = new AppFilledButton(QString(), [this] { proceed(); }, m_proceedSlot);
    m_proceed->setObjectName(QStringLiteral("proceed"));
    // Also where it stands in the body, beside the course.
    SnackBarHost::keepClear(m_proceed);
    m_proceed->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_proceedSlot->layout()->addWidget(m_proceed);
    // It goes with the sections it belongs to (a loading or error view
    // takes their place).
    connect(content, &QObject::destroyed, m_proceedSlot,
            [button = QPointer<AppFilledButton>(m_proceed)] { delete button.data(); });
    retranslate();
    // The state it is built for is applied by the caller's apply().
    return content;
}

void CheckoutScreen::apply(const CheckoutState &state)
{
    // Stored first, because proceed() and retranslate() read this copy.
    m_state = state;
    // This may build the content; buildContent() does not fill it, so the steps below must come
    // after.
    m_view->setValue(quoteShownOf(state));
    placeProceed();
    const std::shared_ptr<const CoursePrice> quote = state.quote();
    // Before the first quote, or while the sections are not built, there is nothing to fill.
    if (!quote || !m_coupon)
        return;
    m_coupon->apply(state);
    m_pricing->apply(*quote, m_container.read(priceFormatterProvider));
    // A free course shows no ways to pay; proceed() then enrols at once, whatever was chosen.
    m_methods->setVisible(quote->totalPrice != 0);
    m_methods->showChoice(m_chosen);
    // Called last so the button's text follows the new total, where zero reads as enrolment.
    retranslate();
}

void CheckoutScreen::placeProceed()
{
    // With no sections shown, as while loading or after an error, there is no button to place, so
    // the fixed slot hides.
    if (m_proceed.isNull() || m_columns.isNull() || m_besideSlot.isNull()) {
        m_proceedSlot->hide();
        return;
    }
    const bool beside = m_columns->sideBySide();
    QWidget *slot = beside ? m_besideSlot.data() : m_proceedSlot;
    if (m_proceed->parentWidget() != slot)
        slot->layout()->addWidget(m_proceed);
    m_proceed->show();
    m_besideSlot->setVisible(beside);
    m_proceedSlot->setVisible(!beside);
    // Under the column, as wide as it.
    setPartWidth(m_proceedSlot, SideBySideColumns::usedWidth(m_columns->width()));
}

void CheckoutScreen::choose(PaymentOptionMethod method)
{
    // Kept even while the sections are gone, and shown again when apply() refills them.
    m_chosen = method;
    if (m_methods)
        m_methods->showChoice(m_chosen);
}

void CheckoutScreen::proceed()
{
    const std::shared_ptr<const CoursePrice> quote = m_state.quote();
    // Without a quote there is nothing to pay, so the press is ignored.
    if (!quote)
        return;
    // A zero total enrols at once with the quoted coupon, whether or not a method is chosen; the
    // free-payment listener then leads on.
    if (quote->totalPrice == 0) {
        (void)m_container.notifier(freePaymentNotifierProvider).submitPayment(m_course->slug, quote->couponCode);
        return;
    }
    // The manual transfer screen gets the quoted total and coupon, so it asks for what was shown
    // here.
    if (m_chosen == PaymentOptionMethod::manual) {
        (void)m_container.read(appRouterProvider)
            ->push(QStringLiteral("/manual_payment"), ManualPaymentArgs{m_course->slug, m_course->cover, m_course->name,
                                                                        quote->totalPrice, quote->couponCode});
        return;
    }
    if (m_chosen == PaymentOptionMethod::online) {
        // The sheet may answer after this screen is gone; the guarded pointer drops the answer
        // then.
        QPointer<CheckoutScreen> self(this);
        PaymentMethodsBottomSheet::show(this, m_container, m_course->slug, quote->couponCode,
                                        [self](const CheckoutResponse &answer, bool redirect) {
                                            if (self)
                                                self->onOnlineOrder(answer, redirect);
                                        });
        return;
    }
    // No method is chosen: there is only a warning, and nothing is sent.
    SnackBars::showWarningSnackBar(this);
}

void CheckoutScreen::onOnlineOrder(const CheckoutResponse &answer, bool redirect)
{
    const std::shared_ptr<AppRouter> router = m_container.read(appRouterProvider);
    // A redirect opens the payment page, whose outcome comes back through the web-view listener;
    // without a URL nothing happens.
    if (redirect) {
        if (answer.data && answer.data->paymentUrl)
            (void)router->push(QStringLiteral("/payment_webview"), *answer.data->paymentUrl);
        return;
    }
    // Otherwise the order waits for review; the payment details travel only when the answer has
    // data.
    PaymentUnderReviewArgs args{answer.message, m_course->slug, std::nullopt, std::nullopt};
    if (answer.data) {
        args.fawry = answer.data->fawry;
        args.wallet = answer.data->wallet;
    }
    goToPaymentResult(m_container, QStringLiteral("/payment_under_review"), args, m_course->slug);
}

void CheckoutScreen::goToSuccess()
{
    goToPaymentResult(m_container, QStringLiteral("/payment_success"),
                      PaymentSuccessArgs{m_course->name, m_course->slug}, m_course->slug);
}

void CheckoutScreen::changeEvent(QEvent *event)
{
    ScreenFrame::changeEvent(event);
    if (event->type() == QEvent::LocaleChange)
        retranslate();
}

void CheckoutScreen::retranslate()
{
    // The title is always set. The other parts exist only while the button does, because the
    // button is deleted with the content.
    const AppLocalizations &texts = AppLocalizations::of(locale());
    m_title->setText(texts.checkoutScreenAppBarTitle());
    if (!m_proceed)
        return;
    m_preview->retranslate(texts);
    m_coupon->retranslate(texts);
    m_pricing->retranslate(texts);
    m_methods->retranslate(texts);
    const std::shared_ptr<const CoursePrice> quote = m_state.quote();
    // The button reads as enrolment only for a total of zero; with no quote yet, or any other
    // total, it reads as going to payment.
    m_proceed->setText(quote && quote->totalPrice == 0 ? texts.courseDetailsScreenEnrollNowButtonLabel()
                                                       : texts.checkoutScreenProceedToPaymentButtonLabel());
    m_proceed->updateGeometry();
}

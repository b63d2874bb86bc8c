#pragma once

#include <memory>
#include <optional>

#include <QPointer>

#include "core/widgets/app_buttons.h"
#include "features/checkout/presentation/checkout_sections.h"
#include "core/widgets/screen_frame.h"
#include "core/widgets/side_by_side_columns.h"
#include "features/checkout/models/checkout_responses.h"
#include "features/checkout/presentation/checkout_notifier.h"
#include "features/courses/models/course.h"
#include "state/subscription.h"

namespace state {
class Container;
}
template <class T> class AsyncStateWidget;
class QLabel;

// "/checkout": the course, its price quote with a coupon to apply or
// remove, the way to pay, and the button that starts it: a free enrolment
// when the total is zero, the manual transfer, or the online methods sheet.
// It also takes the outcome of the enrolment and of the payment page. Where
// the window is wide enough the course and coupon stand beside the price and
// the ways to pay, the button under those; else all in one column over the
// button fixed at the foot.
class CheckoutScreen final : public ScreenFrame {
    Q_OBJECT

public:
    CheckoutScreen(state::Container &container, const std::shared_ptr<const Course> &course,
                   QWidget *parent = nullptr);

    const Course &course() const { return *m_course; }
    std::optional<PaymentOptionMethod> chosenMethod() const { return m_chosen; }
    void choose(PaymentOptionMethod method);
    // Null until the first quote is here.
    CheckoutCouponSection *couponSection() const { return m_coupon; }
    CheckoutPricingSection *pricingSection() const { return m_pricing; }
    CheckoutPaymentMethodSection *paymentMethodSection() const { return m_methods; }
    // Null while no quote is shown.
    SideBySideColumns *columns() const { return m_columns; }
    AppFilledButton *proceedButton() const { return m_proceed; }
    void proceed();
    // What the methods sheet hands back.
    void onOnlineOrder(const CheckoutResponse &answer, bool redirect);

protected:
    void changeEvent(QEvent *event) override;

private:
    using QuoteShown = state::AsyncValue<bool>;
    static QuoteShown quoteShownOf(const CheckoutState &state);
    QWidget *buildContent();
    void apply(const CheckoutState &state);
    // The button fixed under the body, or under the tiles side by side.
    void placeProceed();
    void askQuote();
    void retranslate();
    void goToSuccess();

    state::Container &m_container;
    std::shared_ptr<const Course> m_course;
    std::optional<PaymentOptionMethod> m_chosen;
    CheckoutState m_state;
    QLabel *m_title;
    AsyncStateWidget<bool> *m_view;
    QPointer<CheckoutCoursePreviewSection> m_preview;
    QPointer<CheckoutCouponSection> m_coupon;
    QPointer<CheckoutPricingSection> m_pricing;
    QPointer<CheckoutPaymentMethodSection> m_methods;
    QPointer<SideBySideColumns> m_columns;
    QPointer<QWidget> m_besideSlot;
    QPointer<AppFilledButton> m_proceed;
    QWidget *m_proceedSlot = nullptr;
    state::Subscription m_stateWatch;
    state::Subscription m_couponListener;
    state::Subscription m_webViewWatch;
    state::Subscription m_freeListener;
};

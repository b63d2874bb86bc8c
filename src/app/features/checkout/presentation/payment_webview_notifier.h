#pragma once

#include "state/notifier.h"
#include "state/providers.h"

// How the payment page ended, as far as the app has been told.
enum class PaymentWebViewResult { initial, success, failure };

// The web view sets the outcome; the checkout, which keeps this alive while
// it is open, reacts to it and resets it after a failure so that another
// attempt can report again.
class PaymentWebViewNotifier : public state::Notifier<PaymentWebViewResult> {
public:
    PaymentWebViewResult build() override { return PaymentWebViewResult::initial; }

    void report(PaymentWebViewResult result) { setState(result); }
    void reset() { setState(PaymentWebViewResult::initial); }
};

extern const state::NotifierProvider<PaymentWebViewNotifier> paymentWebViewNotifierProvider;

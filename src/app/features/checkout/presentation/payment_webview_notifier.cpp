/*
 * Defines the provider through which the payment page's outcome is shared.
 */
#include "features/checkout/presentation/payment_webview_notifier.h"

const state::NotifierProvider<PaymentWebViewNotifier> paymentWebViewNotifierProvider;

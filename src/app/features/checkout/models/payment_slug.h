#pragma once

#include <optional>

#include <QString>

// The way an order is paid, as the backend names it.
enum class PaymentSlug { manualTransfer, fawaterak, freePayment };

QString toWire(PaymentSlug slug);
// Nothing for a text that names none of them.
std::optional<PaymentSlug> paymentSlugFromWire(const QString &wire);

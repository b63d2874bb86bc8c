#pragma once

#include <QString>

// Argument of "/payment_success".
struct PaymentSuccessArgs {
    QString courseName;
    QString courseSlug;
};

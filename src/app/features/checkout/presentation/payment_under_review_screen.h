#pragma once

#include "core/routes/stand_in_screen.h"
#include "features/checkout/models/payment_under_review_args.h"

// Stand-in until its screen is built.
class PaymentUnderReviewScreen : public StandInScreen {
    Q_OBJECT

public:
    PaymentUnderReviewScreen(state::Container &container, const PaymentUnderReviewArgs &args, QWidget *parent = nullptr)
        : StandInScreen(container, QStringLiteral("Payment under review"),
                        QStringLiteral("%1: %2").arg(args.courseSlug, args.message), parent) {}
};

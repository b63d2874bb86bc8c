#pragma once

#include "core/routes/stand_in_screen.h"
#include "generated/l10n/app_localizations.h"
#include "features/checkout/models/payment_under_review_args.h"

// Stand-in until its screen is built.
class PaymentUnderReviewScreen : public StandInScreen {
    Q_OBJECT

public:
    PaymentUnderReviewScreen(state::Container &container, const PaymentUnderReviewArgs &args, QWidget *parent = nullptr)
        : StandInScreen(container, &AppLocalizations::paymentUnderReviewScreenAppBarTitle,
                        QStringLiteral("%1: %2").arg(args.courseSlug, args.message), parent) {}
};

#pragma once

#include "core/routes/stand_in_screen.h"
#include "generated/l10n/app_localizations.h"
#include "features/checkout/models/payment_success_args.h"

// Stand-in until its screen is built.
class PaymentSuccessScreen : public StandInScreen {
    Q_OBJECT

public:
    PaymentSuccessScreen(state::Container &container, const PaymentSuccessArgs &args, QWidget *parent = nullptr)
        : StandInScreen(container, &AppLocalizations::paymentSuccessScreenAppBarTitle,
                        QStringLiteral("%1 (%2)").arg(args.courseName, args.courseSlug), parent) {}
};

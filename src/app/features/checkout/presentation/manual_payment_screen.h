#pragma once

#include "core/routes/stand_in_screen.h"
#include "generated/l10n/app_localizations.h"
#include "features/checkout/models/manual_payment_args.h"

// Stand-in until its screen is built.
class ManualPaymentScreen : public StandInScreen {
    Q_OBJECT

public:
    ManualPaymentScreen(state::Container &container, const ManualPaymentArgs &args, QWidget *parent = nullptr)
        : StandInScreen(container, &AppLocalizations::manualPaymentScreenAppBarTitle,
                        QStringLiteral("%1 (%2): %3").arg(args.courseName, args.courseSlug).arg(args.totalPrice),
                        parent) {}
};

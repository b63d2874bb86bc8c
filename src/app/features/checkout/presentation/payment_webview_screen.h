#pragma once

#include "core/routes/stand_in_screen.h"
#include "generated/l10n/app_localizations.h"

// Stand-in until its screen is built.
class PaymentWebviewScreen : public StandInScreen {
    Q_OBJECT

public:
    PaymentWebviewScreen(state::Container &container, const QString &url, QWidget *parent = nullptr)
        : StandInScreen(container, &AppLocalizations::paymentWebViewScreenAppBarTitle, url, parent) {}
};

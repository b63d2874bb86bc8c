#pragma once

#include "core/routes/stand_in_screen.h"

// Stand-in until its screen is built.
class PaymentWebviewScreen : public StandInScreen {
    Q_OBJECT

public:
    PaymentWebviewScreen(state::Container &container, const QString &url, QWidget *parent = nullptr)
        : StandInScreen(container, QStringLiteral("Payment"), url, parent) {}
};

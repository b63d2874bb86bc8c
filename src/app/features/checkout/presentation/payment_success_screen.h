#pragma once

#include "features/checkout/presentation/payment_result_screen.h"
#include "features/checkout/models/payment_success_args.h"

// The course is the user's: a picture, the title, which course, and the way
// back to it.
class PaymentSuccessScreen final : public PaymentResultScreen {
    Q_OBJECT

public:
    PaymentSuccessScreen(state::Container &container, const PaymentSuccessArgs &args, QWidget *parent = nullptr);

    const PaymentSuccessArgs &args() const { return m_args; }

protected:
    void retranslate(const AppLocalizations &texts) override;

private:
    PaymentSuccessArgs m_args;
};

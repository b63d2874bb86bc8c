#pragma once

#include <QPointer>

#include "features/checkout/presentation/payment_result_screen.h"
#include "features/checkout/models/payment_under_review_args.h"

class QAbstractButton;
class QLabel;

// The payment waits for the backend: the order's message and, when the
// order brought them, how to pay with the outlet reference (which copies to
// the clipboard) or the mobile wallet, then the way back to the course.
class PaymentUnderReviewScreen final : public PaymentResultScreen {
    Q_OBJECT

public:
    PaymentUnderReviewScreen(state::Container &container, const PaymentUnderReviewArgs &args,
                             QWidget *parent = nullptr);

    const PaymentUnderReviewArgs &args() const { return m_args; }
    // Null without an outlet reference.
    QAbstractButton *copyCodeButton() const { return m_copy; }

protected:
    void retranslate(const AppLocalizations &texts) override;

private:
    QWidget *buildFawryCard(const Fawry &fawry);
    QWidget *buildWalletCard();

    PaymentUnderReviewArgs m_args;
    QPointer<QAbstractButton> m_copy;
    QPointer<QLabel> m_fawryHeading;
    QPointer<QLabel> m_fawryInstruction;
    QPointer<QLabel> m_fawryCodeLabel;
    QPointer<QLabel> m_walletHeading;
    QPointer<QLabel> m_walletInstruction;
};

#pragma once

#include "core/widgets/screen_frame.h"
#include "features/checkout/models/payment_success_args.h"

namespace state {
class Container;
}
class AppOutlinedButton;
class QLabel;

// The course is the user's: a picture, the title, which course, and the way
// back to it. It is the only page on the stack, so it has no back icon.
class PaymentSuccessScreen final : public ScreenFrame {
    Q_OBJECT

public:
    PaymentSuccessScreen(state::Container &container, const PaymentSuccessArgs &args, QWidget *parent = nullptr);

    const PaymentSuccessArgs &args() const { return m_args; }
    AppOutlinedButton *backToCourseButton() const { return m_back; }

protected:
    void changeEvent(QEvent *event) override;

private:
    void retranslate();

    state::Container &m_container;
    PaymentSuccessArgs m_args;
    QLabel *m_appBarTitle;
    QLabel *m_title;
    QLabel *m_instruction;
    AppOutlinedButton *m_back;
};

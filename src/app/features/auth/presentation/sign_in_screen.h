#pragma once

#include <QPointer>

#include "core/widgets/screen_frame.h"
#include "state/subscription.h"

namespace state {
class Container;
}
struct AuthResponse;
class AppCheckboxButton;
class AppFilledButton;
class AppPasswordFormField;
class AppTextButton;
class AppTextFormField;
class QLabel;
class QVBoxLayout;

// Sign-in with e-mail and password, optionally through an external
// platform's code. Pushed (by the sign-in guard) it pops true once signed
// in; as the only page it goes to "/main".
class SignInScreen : public ScreenFrame {
    Q_OBJECT

public:
    explicit SignInScreen(state::Container &container, QWidget *parent = nullptr);
    ~SignInScreen() override;

    AppTextFormField *emailField() const { return m_email; }
    AppPasswordFormField *passwordField() const { return m_password; }
    AppTextButton *forgotPasswordButton() const { return m_forgotPassword; }
    AppCheckboxButton *externalPlatformBox() const { return m_externalBox; }
    // Present only while the box is ticked.
    AppTextFormField *platformCodeField() const;
    AppFilledButton *loginButton() const { return m_login; }
    AppTextButton *createAccountButton() const { return m_createAccount; }

    // The sign-in page below the page that holds `widget`, when a page lies
    // under that sign-in (the one a guard pushed and waits on); else null.
    // A registration started from there comes back to it.
    static SignInScreen *awaitedBelow(const QWidget *widget);

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setExternalPlatform(bool on);
    void submit();
    void signedIn(const AuthResponse &response);
    // True when a page lies below this one, so that it can be popped.
    bool hasPageBelow() const;
    void updateAppBar();
    void clearFieldFocus();

    state::Container &m_container;
    state::Subscription m_loginListener;

    QLabel *m_welcome = nullptr;
    AppTextFormField *m_email = nullptr;
    AppPasswordFormField *m_password = nullptr;
    AppTextButton *m_forgotPassword = nullptr;
    AppCheckboxButton *m_externalBox = nullptr;
    QLabel *m_externalLabel = nullptr;
    QVBoxLayout *m_codeSlot = nullptr;
    QPointer<AppTextFormField> m_code;
    AppFilledButton *m_login = nullptr;
    QLabel *m_noAccount = nullptr;
    AppTextButton *m_createAccount = nullptr;
};

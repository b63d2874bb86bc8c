#pragma once

#include "core/widgets/screen_frame.h"
#include "features/auth/models/country.h"
#include "state/subscription.h"

namespace state {
class Container;
}
class AppFilledButton;
class AppPasswordFormField;
class AppTextButton;
class AppTextFormField;
class PhoneInput;

// The registration form of "/register": name, e-mail, phone with the
// country's dialling code, password and its confirmation. A valid form is
// sent through RegisterNotifier; its answer opens the one-time-code screen
// for the e-mail address. The form keeps what was typed while the screen
// lives, under that screen and after a failure alike.
class CreateAccountScreen : public ScreenFrame {
    Q_OBJECT

public:
    explicit CreateAccountScreen(state::Container &container, QWidget *parent = nullptr);
    ~CreateAccountScreen() override;

    AppTextFormField *nameField() const { return m_name; }
    AppTextFormField *emailField() const { return m_email; }
    PhoneInput *phoneInput() const { return m_phone; }
    AppPasswordFormField *passwordField() const { return m_password; }
    AppPasswordFormField *confirmationField() const { return m_confirmation; }
    AppFilledButton *createButton() const { return m_create; }
    AppTextButton *loginButton() const { return m_login; }
    Country selectedCountry() const { return m_country; }

    // What "Create" does: validate, then send when every field is valid.
    void create();

private:
    void onRegistered(const QString &message);

    state::Container &m_container;
    Country m_country;
    int m_fromBottom = 0; // the scroll offset, counted from the bottom edge
    AppTextFormField *m_name;
    AppTextFormField *m_email;
    PhoneInput *m_phone;
    AppPasswordFormField *m_password;
    AppPasswordFormField *m_confirmation;
    AppFilledButton *m_create;
    AppTextButton *m_login;
    state::Subscription m_registerSubscription;
};

// What features/auth shows: the sign-in screen, registration, the code and
// password reset screens, the phone input, and the account's password and
// deletion screens.

#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

#include "core/design_system/app_text_style.h"
#include "core/routes/navigator.h"
#include "core/widgets/app_buttons.h"
#include "core/widgets/app_checkbox_button.h"
#include "core/widgets/app_password_form_field.h"
#include "core/widgets/app_text_form_field.h"
#include "core/widgets/countdown_timer.h"
#include "core/widgets/pin_form_field.h"
#include "features/auth/models/country.h"
#include "features/auth/presentation/change_password_screen.h"
#include "features/auth/presentation/create_account_screen.h"
#include "features/auth/presentation/create_account_success_screen.h"
#include "features/auth/presentation/create_new_password_screen.h"
#include "features/auth/presentation/delete_account_screen.h"
#include "features/auth/presentation/forget_password_screen.h"
#include "features/auth/presentation/otp_verification_screen.h"
#include "features/auth/presentation/password_updated_successfully_screen.h"
#include "features/auth/presentation/sign_in_screen.h"
#include "features/auth/presentation/widgets/phone_input/phone_input.h"
#include "features/auth/presentation/widgets/phone_input/phone_input_localizations.h"
#include "gallery.h"
#include "generated/l10n/app_localizations.h"
#include "signed_in_host.h"
#include "state/container.h"

namespace {

// The sign-in screen as the only page (no back bar), pushed above another
// page with the external platform ticked and filled in, and after "Login"
// was pressed on an empty form.
namespace sign_in {

// The minimum height given to the sign-in host once its layout is built.
constexpr int kPageHeight = 800;

// In firstPage, sign-in is the navigator's initial route. In pushedWithCode, it is pushed over
// /main and then filled in. In errors, the platform box is ticked and login is pressed with the
// other fields empty.
enum class Variant { firstPage, pushedWithCode, errors };

class SignInHost : public QWidget {
public:
    // The /main route is an empty label. The navigator starts there only in the pushed variant, so
    // that the sign-in screen is pushed on top of another page instead of being the first one.
    SignInHost(state::Container &container, Variant variant) {
        std::vector<AppRoute> routes{
            {QStringLiteral("/main"), QStringLiteral("/main"),
             [](state::Container &, const RouteRequest &) -> QWidget * { return new QLabel; }},
            {QStringLiteral("/sign_in"), QStringLiteral("/sign_in"),
             [](state::Container &c, const RouteRequest &) -> QWidget * { return new SignInScreen(c); }},
        };
        const bool pushed = variant == Variant::pushedWithCode;
        m_navigator = new Navigator(container, std::move(routes),
                                    pushed ? QStringLiteral("/main") : QStringLiteral("/sign_in"), this);
        if (pushed) m_navigator->push(QStringLiteral("/sign_in"));
        // Finishing the transitions makes currentPage return the sign-in screen now, before the
        // fields below are filled.
        m_navigator->finishTransitions();
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(m_navigator);
        setMinimumHeight(kPageHeight);

        auto *screen = qobject_cast<SignInScreen *>(m_navigator->currentPage());
        // If the current page is not a SignInScreen, the host is returned as it was built, with
        // nothing filled in.
        if (screen == nullptr) return;
        if (variant == Variant::pushedWithCode) {
            screen->emailField()->setText(QStringLiteral("salma@example.com"));
            screen->passwordField()->setText(QStringLiteral("secret-words"));
            // The box is clicked rather than set, so the screen handles the tick as it would a
            // user's press before the code field is filled.
            screen->externalPlatformBox()->click();
            screen->platformCodeField()->setText(QStringLiteral("XY-12"));
        } else if (variant == Variant::errors) {
            screen->externalPlatformBox()->click();
            // Both presses go through the screen's own handlers, the same way they would on a form
            // a user left empty.
            screen->loginButton()->click();
        }
    }

private:
    // The navigator is owned by this widget through its Qt parent.
    Navigator *m_navigator;
};

QWidget *page(state::Container &container, Variant variant) {
    return new SignInHost(container, variant);
}

const gallery::Registrar firstPage{{QStringLiteral("sign_in_1_first_page"),
                                    [](state::Container &c, const QString &) { return page(c, Variant::firstPage); }}};
const gallery::Registrar pushedPage{
    {QStringLiteral("sign_in_2_pushed_with_platform_code"),
     [](state::Container &c, const QString &) { return page(c, Variant::pushedWithCode); }}};
const gallery::Registrar errorsPage{{QStringLiteral("sign_in_3_validation_errors"),
                                     [](state::Container &c, const QString &) { return page(c, Variant::errors); }}};

} // namespace sign_in

// The registration form empty, filled in, and after "Create" with bad input
// (each field showing its message), and the account-created screen.
namespace registration {

enum class Form { empty, filled, invalid };

// Shows a single screen as the only route of a 390 x 844 navigator. The phone-input localization
// delegate is installed on the page before the navigator is created, so it is already in place
// when the screen is built.
QWidget *inNavigator(state::Container &container, const std::function<QWidget *(state::Container &)> &make) {
    auto *page = new QWidget;
    page->setMinimumSize(390, 844);
    PhoneInputLocalizationsDelegate::install(page);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *navigator = new Navigator(container,
                                    {{QStringLiteral("/page"), QStringLiteral("/page"),
                                      [make](state::Container &c, const RouteRequest &) { return make(c); }}},
                                    QStringLiteral("/page"), page);
    layout->addWidget(navigator);
    return page;
}

QWidget *buildRegister(state::Container &container, const QString &languageCode, Form form) {
    // languageCode and form are captured by value because the lambda is stored in the route. It
    // can run after buildRegister has returned.
    return inNavigator(container, [languageCode, form](state::Container &c) -> QWidget * {
        auto *screen = new CreateAccountScreen(c);
        // The Arabic sample name is used only when the code is exactly "ar".
        const bool arabic = languageCode == QLatin1String("ar");
        if (form == Form::filled) {
            screen->nameField()->setText(arabic ? QStringLiteral("سلمى عادل") : QStringLiteral("Salma Adel"));
            screen->emailField()->setText(QStringLiteral("salma@example.com"));
            screen->phoneInput()->numberField()->setText(QStringLiteral("1001234567"));
            screen->passwordField()->setText(QStringLiteral("secret12"));
            screen->confirmationField()->setText(QStringLiteral("secret12"));
        } else if (form == Form::invalid) {
            // The bad entries are an email with no domain, a phone number with a dash, and two
            // passwords that differ only in their last digit.
            screen->emailField()->setText(QStringLiteral("salma@"));
            screen->phoneInput()->numberField()->setText(QStringLiteral("100-123"));
            screen->passwordField()->setText(QStringLiteral("secret12"));
            screen->confirmationField()->setText(QStringLiteral("secret13"));
            // create() runs on the next turn of the event loop, once the screen is in place.
            // Because the screen is the timer's context, the call is dropped if the screen is
            // deleted first.
            QTimer::singleShot(0, screen, [screen] { screen->create(); });
        }
        return screen;
    });
}

QWidget *buildSuccess(state::Container &container, const QString &) {
    return inNavigator(container, [](state::Container &c) -> QWidget * { return new CreateAccountSuccessScreen(c); });
}

const gallery::Registrar empty{{QStringLiteral("register"), [](state::Container &c, const QString &code) {
                                    return buildRegister(c, code, Form::empty);
                                }}};
const gallery::Registrar filled{{QStringLiteral("register_filled"), [](state::Container &c, const QString &code) {
                                     return buildRegister(c, code, Form::filled);
                                 }}};
const gallery::Registrar invalid{{QStringLiteral("register_invalid"), [](state::Container &c, const QString &code) {
                                      return buildRegister(c, code, Form::invalid);
                                  }}};
const gallery::Registrar success{{QStringLiteral("account_created_successfully"), &buildSuccess}};

} // namespace registration

// The one-time code screen and the forgotten-password flow: each screen as
// it opens, and with the validator texts a wrong entry shows.
namespace password_reset {

// Gives the screen the phone page's minimum height and returns it as its own type, so the caller
// can keep using that type's accessors.
template <class Screen> Screen *sized(Screen *screen) {
    screen->setMinimumHeight(gallery::kPhonePageHeight);
    return screen;
}

// The sent-code message, with the sample address written into the text for each language.
QString sentMessage(const QString &code) {
    return code == QLatin1String("ar") ? QStringLiteral("أرسلنا رمز التحقق إلى بريدك الإلكتروني salma@example.com")
                                       : QStringLiteral("We sent a verification code to salma@example.com");
}

// Only the invalid variant fills in the field and validates it, so the message shows when the page
// opens.
QWidget *forgetPassword(state::Container &container, bool invalid) {
    auto *screen = sized(new ForgetPasswordScreen(container));
    if (invalid) {
        screen->emailField()->setText(QStringLiteral("salma@"));
        screen->emailField()->validate();
    }
    return screen;
}

QWidget *otp(state::Container &container, const QString &code, bool resendShown) {
    auto *screen = sized(new OtpVerificationScreen(
        container, OtpArgs{sentMessage(code), QStringLiteral("salma@example.com"), OtpType::forgetPassword}));
    // Both variants fill the pin with "482", but only the resend variant validates it.
    screen->pinField()->setText(QStringLiteral("482"));
    if (resendShown) {
        screen->pinField()->validate();
        // The countdown is set to 0 and then started, so the page opens with it already at its
        // end, which is the state the resend variant shows.
        screen->countdown()->setSeconds(0);
        screen->countdown()->start();
    }
    return screen;
}

QWidget *createNewPassword(state::Container &container, bool invalid) {
    auto *screen = sized(new CreateNewPasswordScreen(container, QStringLiteral("salma@example.com")));
    if (invalid) {
        // The two passwords differ only in their last character. Both fields are validated, so
        // each one shows its own message.
        screen->passwordField()->setText(QStringLiteral("secret-1"));
        screen->confirmationField()->setText(QStringLiteral("secret-2"));
        screen->passwordField()->validate();
        screen->confirmationField()->validate();
    }
    return screen;
}

const gallery::Registrar forgetPage{{QStringLiteral("otp_and_reset_1_forget_password"),
                                     [](state::Container &c, const QString &) { return forgetPassword(c, false); }}};
const gallery::Registrar forgetInvalidPage{
    {QStringLiteral("otp_and_reset_1_forget_password_invalid"),
     [](state::Container &c, const QString &) { return forgetPassword(c, true); }}};
const gallery::Registrar otpPage{{QStringLiteral("otp_and_reset_2_otp"),
                                  [](state::Container &c, const QString &code) { return otp(c, code, false); }}};
const gallery::Registrar otpResendPage{{QStringLiteral("otp_and_reset_2_otp_invalid_resend"),
                                        [](state::Container &c, const QString &code) { return otp(c, code, true); }}};
const gallery::Registrar createPage{{QStringLiteral("otp_and_reset_3_create_new_password"),
                                     [](state::Container &c, const QString &) { return createNewPassword(c, false); }}};
const gallery::Registrar createInvalidPage{
    {QStringLiteral("otp_and_reset_3_create_new_password_invalid"),
     [](state::Container &c, const QString &) { return createNewPassword(c, true); }}};
const gallery::Registrar updatedPage{
    {QStringLiteral("otp_and_reset_4_password_updated"), [](state::Container &c, const QString &) -> QWidget * {
         return sized(new PasswordUpdatedSuccessfullyScreen(c));
     }}};

} // namespace password_reset

// The phone input in a form, and its country picker open over it with
// Canada chosen, so the highlight and the scroll to it show.
namespace phone_input {

// Returns the country whose code is "CA". If there is none, it falls back to the first country in
// the list.
const Country &canada() {
    for (const Country &country : countries())
        if (country.code == QLatin1String("CA")) return country;
    return countries().first();
}

// Shows the phone input on a single-route form page. The input is named phoneInput so the deferred
// lookup below can find it among the navigator's descendants.
QWidget *buildPhoneInput(state::Container &container, const QString &, bool openPicker) {
    auto *page = new QWidget;
    page->setMinimumSize(390, 780);
    PhoneInputLocalizationsDelegate::install(page);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *navigator = new Navigator(container,
                                    {{QStringLiteral("/form"), QStringLiteral("/form"),
                                      [](state::Container &, const RouteRequest &) -> QWidget * {
                                          auto *form = new QWidget;
                                          form->setObjectName(QStringLiteral("scaffold"));
                                          form->setAutoFillBackground(true);
                                          auto *column = new QVBoxLayout(form);
                                          column->setContentsMargins(24, 32, 24, 24);
                                          auto *input = new PhoneInput({.initialCountry = canada(),
                                                                        .textStyle = AppTextStyle::workSans14pxMedium(),
                                                                        .hintStyle = AppTextStyle::workSans14pxRegular()});
                                          input->setObjectName(QStringLiteral("phoneInput"));
                                          column->addWidget(input);
                                          column->addStretch(1);
                                          return form;
                                      }}},
                                    QStringLiteral("/form"), page);
    layout->addWidget(navigator);
    if (openPicker) {
        // Once the form has been shown and laid out: the loop's next turn.
        QTimer::singleShot(0, navigator, [navigator] {
            // If no input with that name is found, nothing opens.
            if (auto *input = navigator->findChild<PhoneInput *>(QStringLiteral("phoneInput"))) input->openCountryPicker();
        });
    }
    return page;
}

// Only the closed field is registered with Shape::widgets. The picker page is registered without a
// shape, so it uses the default.
const gallery::Registrar field{
    {QStringLiteral("phone_input"),
     [](state::Container &c, const QString &code) { return buildPhoneInput(c, code, false); },
     gallery::Shape::widgets}};
const gallery::Registrar picker{{QStringLiteral("phone_input_picker"), [](state::Container &c, const QString &code) {
                                     return buildPhoneInput(c, code, true);
                                 }}};

} // namespace phone_input

// Changing the password (with its rules shown) and deleting the account.
namespace account_screens {

// Builds a SignedInHost with the two account routes, starting on the route given. The page's
// language code is passed through to the host.
gallery::SignedInHost *host(state::Container &c, const QString &code, const QString &initial) {
    std::vector<AppRoute> routes{
        {QStringLiteral("/change_password"), QStringLiteral("/change_password"),
         [](state::Container &c, const RouteRequest &) -> QWidget * { return new ChangePasswordScreen(c); }},
        {QStringLiteral("/delete_account"), QStringLiteral("/delete_account"),
         [](state::Container &c, const RouteRequest &) -> QWidget * { return new DeleteAccountScreen(c); }},
    };
    return new gallery::SignedInHost(c, code, std::move(routes), initial);
}

QWidget *changePassword(state::Container &c, const QString &code) {
    auto *page = host(c, code, QStringLiteral("/change_password"));
    // The fields are filled only when the current page is a ChangePasswordScreen; otherwise the
    // page is returned as built.
    if (auto *screen = qobject_cast<ChangePasswordScreen *>(page->navigator->currentPage())) {
        screen->currentPasswordField()->setText(QStringLiteral("old-secret"));
        screen->newPasswordField()->setText(QStringLiteral("new-secret"));
        // The confirmation differs from the new password by one letter, so the validation below
        // has a mismatch to report.
        screen->confirmationField()->setText(QStringLiteral("new-secrit"));
        // The rules as a press of "Save Changes" shows them, once the page
        // has its language; nothing is sent.
        QTimer::singleShot(0, screen, [screen] { screen->confirmationField()->validate(); });
    }
    return page;
}

QWidget *deleteAccount(state::Container &c, const QString &code) {
    // The delete-account screen as it first opens, with nothing filled in.
    return host(c, code, QStringLiteral("/delete_account"));
}

// Both account pages take the container and the language code directly, so their builder functions
// are registered as they are.
const gallery::Registrar passwordPage{{QStringLiteral("profile_editing_3_change_password"), &changePassword}};
const gallery::Registrar deletePage{{QStringLiteral("profile_editing_4_delete_account"), &deleteAccount}};

} // namespace account_screens

} // namespace

// The one-time code screen and the forgotten-password flow: each screen as
// it opens, and with the validator texts a wrong entry shows.

#include "core/widgets/app_password_form_field.h"
#include "core/widgets/app_text_form_field.h"
#include "core/widgets/countdown_timer.h"
#include "core/widgets/pin_form_field.h"
#include "features/auth/presentation/create_new_password_screen.h"
#include "features/auth/presentation/forget_password_screen.h"
#include "features/auth/presentation/otp_verification_screen.h"
#include "features/auth/presentation/password_updated_successfully_screen.h"
#include "gallery.h"
#include "generated/l10n/app_localizations.h"

namespace {

// A phone-sized page: the screens fill the window they are shown in.
constexpr int kPageHeight = 780;

// A template, so each caller keeps its concrete screen type and can still reach emailField,
// pinField and the other accessors. Only a minimum height is set; the width follows the window.
template <class Screen> Screen *sized(Screen *screen) {
    screen->setMinimumHeight(kPageHeight);
    return screen;
}

// The sent-to line for the code screen, in Arabic only for "ar".
QString sentMessage(const QString &code) {
    return code == QLatin1String("ar") ? QStringLiteral("أرسلنا رمز التحقق إلى بريدك الإلكتروني salma@example.com")
                                       : QStringLiteral("We sent a verification code to salma@example.com");
}

// The invalid variant types an incomplete address and validates it, so the screen opens with the
// field's error showing.
QWidget *forgetPassword(state::Container &container, bool invalid) {
    auto *screen = sized(new ForgetPasswordScreen(container));
    if (invalid) {
        screen->emailField()->setText(QStringLiteral("salma@"));
        screen->emailField()->validate();
    }
    return screen;
}

// Both variants type three digits. The resend variant validates that short code and sets the
// countdown to 0 before starting it, so the timer has already run out when the page appears.
QWidget *otp(state::Container &container, const QString &code, bool resendShown) {
    auto *screen = sized(new OtpVerificationScreen(
        container, OtpArgs{sentMessage(code), QStringLiteral("salma@example.com"), OtpType::forgetPassword}));
    screen->pinField()->setText(QStringLiteral("482"));
    if (resendShown) {
        screen->pinField()->validate();
        screen->countdown()->setSeconds(0);
        screen->countdown()->start();
    }
    return screen;
}

// The two entries differ only in their last character. The password is validated first and the
// confirmation second, so each field shows its own message.
QWidget *createNewPassword(state::Container &container, bool invalid) {
    auto *screen = sized(new CreateNewPasswordScreen(container, QStringLiteral("salma@example.com")));
    if (invalid) {
        screen->passwordField()->setText(QStringLiteral("secret-1"));
        screen->confirmationField()->setText(QStringLiteral("secret-2"));
        screen->passwordField()->validate();
        screen->confirmationField()->validate();
    }
    return screen;
}

// The numbers 1 to 4 in the page names follow the order of the flow. These pages ignore the
// language code, so their texts come from the screens alone.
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
// The explicit QWidget * return type is needed because sized returns the concrete screen type.
const gallery::Registrar updatedPage{
    {QStringLiteral("otp_and_reset_4_password_updated"), [](state::Container &c, const QString &) -> QWidget * {
         return sized(new PasswordUpdatedSuccessfullyScreen(c));
     }}};

} // namespace

/*
 * Builds the code entry screen reached after a code was sent, for either a password reset or a
 * registration. The entered code is mirrored into m_code. The verify button validates it and asks
 * the notifier to check it against the address from the arguments, while the countdown widget
 * calls resend, which asks for a new code. Two listeners each watch one field of the notifier's
 * state. A verified code leads on to the next page of the flow; a resent code shows the server's
 * message and restarts the countdown.
 */
#include "features/auth/presentation/otp_verification_screen.h"

#include <QEvent>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include "core/design_system/app_text_style.h"
#include "core/design_system/app_theme.h"
#include "core/extensions/screen_ref_extension.h"
#include "core/routes/app_router.h"
#include "core/routes/navigator.h"
#include "core/utils/form_validator.h"
#include "core/utils/snack_bars.h"
#include "core/widgets/app_app_bar.h"
#include "core/widgets/app_buttons.h"
#include "core/widgets/countdown_timer.h"
#include "core/widgets/pin_form_field.h"
#include "core/widgets/app_text.h"
#include "features/auth/presentation/otp_verification_notifier.h"
#include "features/auth/presentation/sign_in_screen.h"
#include "generated/l10n/app_localizations.h"
#include "state/container.h"

OtpVerificationScreen::OtpVerificationScreen(state::Container &container, const OtpArgs &args, QWidget *parent)
    : ScreenFrame(parent), m_container(container), m_args(args) {
    m_title = new QLabel;
    m_title->setTextFormat(Qt::PlainText);
    setAppBar(new AppAppBar(container, m_title, true));

    auto *content = new QWidget;
    QVBoxLayout *body = columnLayout(content);

    m_message = appText(AppTextStyle::workSans16pxSemibold(), content);
    m_message->setObjectName(QStringLiteral("message"));
    // The message from the request that sent the code is shown once here; a resend's message goes
    // to a snack bar instead.
    m_message->setText(m_args.message);
    body->addWidget(m_message);
    body->addSpacing(32);

    PinFormField::Options pin;
    pin.length = kCodeLength;
    pin.validator = [this](const QString &value) {
        const AppLocalizations &texts = AppLocalizations::current();
        return FormValidator::otp(value, texts.inputValidatorsEmptyOTPErrorMessage(),
                                  texts.inputValidatorsInvalidOTPErrorMessage());
    };
    pin.onChanged = [this](const QString &code) { m_code = code; };
    m_pin = new PinFormField(std::move(pin), content);
    body->addWidget(m_pin);
    body->addSpacing(24);

    // Given resend as its callback; onResent restarts it after each successful resend.
    m_countdown = new CountdownTimer(
        container, kResendSeconds, [this] { resend(); },
        AppTextStyle::workSans14pxRegular().withColor(AppTheme::colors().gray700()), content);
    body->addWidget(m_countdown);
    body->addSpacing(32);

    m_verify = new AppFilledButton(
        QString(), [this] { verify(); }, content);
    m_verify->setObjectName(QStringLiteral("verify"));
    m_verify->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    body->addWidget(m_verify);
    body->addStretch(1);
    setContentWidth(ContentWidth::ReadableColumn);
    setBody(content, {}, Scrolling::None);
    setMainButton(m_verify);
    setFirstField(m_pin);
    pressMainButtonOnEnter(m_pin);

    // One listener per field: a resend never runs the check's reaction, nor
    // the reverse.
    m_verificationListener = ScreenRefExtension::norvListen(
        this, container,
        oTPVerificationNotifierProvider.select([](const OTPVerificationState &s) { return s.verificationResult; }),
        NorvListenOptions<state::Unit>{.whenData = [this](const state::Unit &) { onVerified(); }});
    m_resendListener = ScreenRefExtension::norvListen(
        this, container,
        oTPVerificationNotifierProvider.select([](const OTPVerificationState &s) { return s.resendResult; }),
        NorvListenOptions<std::optional<MessageResponse>>{.whenData = [this](const std::optional<MessageResponse> &r) {
            if (r) onResent(r->message);
        }});
    retranslate();
}

void OtpVerificationScreen::changeEvent(QEvent *event) {
    ScreenFrame::changeEvent(event);
    if (event->type() == QEvent::LocaleChange) retranslate();
}

void OtpVerificationScreen::retranslate() {
    const AppLocalizations &texts = AppLocalizations::of(locale());
    m_title->setText(texts.otpVerificationScreenAppBarLabel());
    m_pin->setAccessibleName(texts.otpVerificationScreenInstructionLabel());
    m_verify->setText(texts.otpVerificationScreenVerifyButtonLabel());
    m_verify->updateGeometry();
}

void OtpVerificationScreen::verify() {
    // Sends m_code, the value last reported by the field, only after the field's validation
    // passes.
    if (!m_pin->validate()) return;
    (void)m_container.notifier(oTPVerificationNotifierProvider).verifyOTP(m_args.email, m_code);
}

// Fires the request without validation or waiting; the answer comes back through the resend
// listener.
void OtpVerificationScreen::resend() {
    (void)m_container.notifier(oTPVerificationNotifierProvider).sendOTP(m_args.email);
}

void OtpVerificationScreen::onVerified() {
    const std::shared_ptr<AppRouter> router = m_container.read(appRouterProvider);
    // A registration leads to the account-created page; a reset leads to the new-password page
    // with the same address.
    if (m_args.type == OtpType::register_) {
        // Registering from a sign-in that a guarded action waits on (Buy Now,
        // the heart) keeps that sign-in: the success page stands on it in
        // place of the form and this page, and its way back leads there.
        if (SignInScreen *waiting = SignInScreen::awaitedBelow(this)) {
            // Collects, from the top of the stack down, every page above the waiting sign-in. With
            // pages [home, sign-in, register, code], the loop takes the code page and the register
            // page, then stops at index 1.
            Navigator *navigator = Navigator::of(this);
            QList<QPointer<QWidget>> above;
            for (int i = navigator->pageCount() - 1; i >= 0 && navigator->pageAt(i) != waiting; --i)
                above << navigator->pageAt(i);
            (void)router->push(QStringLiteral("/account_created_successfully"));
            // The QPointer check skips any page that was already destroyed while the push ran.
            for (const QPointer<QWidget> &page : above)
                if (!page.isNull()) navigator->closePage(page);
            return;
        }
        // Otherwise the success page is opened with go, like the other finished flows, instead of
        // pushed.
        router->go(QStringLiteral("/account_created_successfully"));
    } else {
        router->go(QStringLiteral("/create_new_password"), m_args.email);
    }
}

void OtpVerificationScreen::onResent(const QString &message) {
    SnackBars::showSuccessSnackBar(this, message);
    m_countdown->start();
}

/*
 * Builds the screen that asks for a password-reset code for a typed address. The address field
 * copies every edit into m_email and validates it as an e-mail. The send button, or Enter in that
 * field, validates the address and hands m_email to the forget-password notifier. When the
 * notifier holds a server answer, onSent pushes the code screen with that message and address,
 * while the text button under the form pops back to the previous page. retranslate sets the texts
 * and runs again on each locale change.
 */
#include "features/auth/presentation/forget_password_screen.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "core/design_system/app_text_style.h"
#include "core/design_system/app_theme.h"
#include "core/extensions/screen_ref_extension.h"
#include "core/routes/app_router.h"
#include "core/utils/form_validator.h"
#include "core/widgets/app_app_bar.h"
#include "core/widgets/app_buttons.h"
#include "core/widgets/app_image.h"
#include "core/widgets/app_text_form_field.h"
#include "core/widgets/app_text.h"
#include "features/auth/presentation/forget_password_notifier.h"
#include "features/auth/presentation/otp_args.h"
#include "generated/l10n/app_localizations.h"
#include "state/container.h"

ForgetPasswordScreen::ForgetPasswordScreen(state::Container &container, QWidget *parent)
    : ScreenFrame(parent), m_container(container) {
    m_title = new QLabel;
    m_title->setTextFormat(Qt::PlainText);
    setAppBar(new AppAppBar(container, m_title, true));

    auto *content = new QWidget;
    QVBoxLayout *body = columnLayout(content);
    body->addWidget(
        AppImage::asset(QStringLiteral("assets/images/password_reset.png"), Qt::KeepAspectRatio, 90, 90, content), 0,
        Qt::AlignHCenter);
    body->addSpacing(24);
    m_heading = appText(AppTextStyle::workSans20pxSemibold(), content, {.alignment = Qt::AlignCenter});
    body->addWidget(m_heading);
    body->addSpacing(8);
    m_instruction =
        appText(AppTextStyle::workSans14pxRegular(), content, {.colour = AppTheme::colors().gray700(), .alignment = Qt::AlignCenter});
    body->addWidget(m_instruction);
    body->addSpacing(32);

    AppTextFormField::Options email;
    // Set once: a change of language rebuilds every page from the splash.
    email.labelText = AppLocalizations::current().SignInScreenEmailTextFieldLabel();
    email.keyboardType = KeyboardType::emailAddress;
    email.textInputAction = TextInputAction::done;
    // m_email is what gets sent, so it must follow every edit; it is stored as typed, without
    // trimming.
    email.onChanged = [this](const QString &text) { m_email = text; };
    // Reads the current localisation on each call, so error messages follow the language in force
    // at validation time.
    email.validator = [this](const QString &value) {
        const AppLocalizations &texts = AppLocalizations::current();
        return FormValidator::email(value, texts.inputValidatorsEmailEmptyErrorMessage(),
                                    texts.inputValidatorsEmailInvalidErrorMessage());
    };
    m_emailField = new AppTextFormField(std::move(email), content);
    m_emailField->setObjectName(QStringLiteral("email"));
    body->addWidget(m_emailField);
    body->addSpacing(32);

    m_sendCode = new AppFilledButton(
        QString(), [this] { sendCode(); }, content);
    m_sendCode->setObjectName(QStringLiteral("sendCode"));
    m_sendCode->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    body->addWidget(m_sendCode);
    body->addSpacing(16);

    // A centred row: stretches on both sides keep the prompt and the back button together in the
    // middle.
    auto *row = new QHBoxLayout;
    row->setSpacing(4);
    row->addStretch(1);
    m_remember = appText(AppTextStyle::workSans14pxRegular(), content, {.alignment = Qt::AlignCenter});
    // Kept unwrapped so the prompt stays on one line beside the button.
    m_remember->setWordWrap(false);
    row->addWidget(m_remember);
    // Pops instead of routing to the sign-in, returning to whichever page opened this one.
    m_backToLogin = new AppTextButton(
        QString(), [this] { m_container.read(appRouterProvider)->pop(); },
        AppTextStyle::workSans14pxMedium().withColor(AppTheme::primary()), content);
    m_backToLogin->setObjectName(QStringLiteral("backToLogin"));
    row->addWidget(m_backToLogin);
    row->addStretch(1);
    body->addLayout(row);
    body->addStretch(1);
    setContentWidth(ContentWidth::ReadableColumn);
    setBody(content, {.top = 32});
    setMainButton(m_sendCode);
    setFirstField(m_emailField);
    pressMainButtonOnEnter(m_emailField);

    // The initial empty answer is skipped; only a server answer opens the code screen.
    m_listener = ScreenRefExtension::norvListen(
        this, container, forgetPasswordNotifierProvider,
        NorvListenOptions<std::optional<MessageResponse>>{.whenData = [this](const std::optional<MessageResponse> &r) {
            if (r) onSent(r->message);
        }});
    retranslate();
}

void ForgetPasswordScreen::changeEvent(QEvent *event) {
    ScreenFrame::changeEvent(event);
    if (event->type() == QEvent::LocaleChange) retranslate();
}

void ForgetPasswordScreen::retranslate() {
    const AppLocalizations &texts = AppLocalizations::of(locale());
    m_title->setText(texts.forgetPasswordScreenAppBarLabel());
    m_heading->setText(texts.forgetPasswordScreenMessageLabel());
    m_instruction->setText(texts.forgetPasswordScreenInstructionLabel());
    m_remember->setText(texts.forgetPasswordScreenRememberYourPasswordLabel());
    m_sendCode->setText(texts.forgetPasswordScreenSendCodeButtonLabel());
    m_sendCode->updateGeometry();
    m_backToLogin->setText(texts.forgetPasswordScreenBackToLoginButtonLabel());
    m_backToLogin->updateGeometry();
}

void ForgetPasswordScreen::sendCode() {
    // An invalid address stops here; the request's outcome arrives only through the listener.
    if (!m_emailField->validate()) return;
    (void)m_container.notifier(forgetPasswordNotifierProvider).sendOTP(m_email);
}

// The arguments carry the server's message for display, the address the code went to, and the
// reset type, which the code screen uses to choose the page that follows verification.
void ForgetPasswordScreen::onSent(const QString &message) {
    // Pushed, so the code screen's back control returns here.
    (void)m_container.read(appRouterProvider)
        ->push(QStringLiteral("/otp"), OtpArgs{message, m_email, OtpType::forgetPassword});
}

/*
 * Builds the screen that sets a new password after a reset code was checked, and sends it through
 * the reset-password notifier. The constructor lays out an illustration, a heading, an
 * instruction, two password fields and the reset button, then subscribes to the notifier.
 * retranslate fills the locale-dependent texts and runs again on each locale change. Pressing the
 * button, or Enter in the confirmation field, validates both fields before the request goes out.
 * Only a data state from the notifier moves on to the success page.
 */
#include "features/auth/presentation/create_new_password_screen.h"

#include <QEvent>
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
#include "core/widgets/app_password_form_field.h"
#include "core/widgets/form_field_validation.h"
#include "core/widgets/app_text.h"
#include "features/auth/presentation/reset_password_notifier.h"
#include "generated/l10n/app_localizations.h"
#include "state/container.h"

CreateNewPasswordScreen::CreateNewPasswordScreen(state::Container &container, const QString &email, QWidget *parent)
    : ScreenFrame(parent), m_container(container), m_email(email) {
    // The title label is created here and handed to the app bar, so retranslate can later set its
    // text directly.
    m_title = new QLabel;
    m_title->setTextFormat(Qt::PlainText);
    setAppBar(new AppAppBar(container, m_title, true));

    auto *content = new QWidget;
    QVBoxLayout *body = columnLayout(content);
    body->addWidget(AppImage::asset(QStringLiteral("assets/images/new_password_illustration.png"), Qt::KeepAspectRatio,
                                    115, 115, content),
                    0, Qt::AlignHCenter);
    body->addSpacing(24);
    m_heading = appText(AppTextStyle::workSans20pxSemibold(), content, {.alignment = Qt::AlignCenter});
    body->addWidget(m_heading);
    body->addSpacing(8);
    m_instruction = appText(AppTextStyle::workSans14pxRegular(), content, {.colour = AppTheme::colors().gray700(), .alignment = Qt::AlignCenter});
    body->addWidget(m_instruction);
    body->addSpacing(32);

    // Labels are set once: a change of language rebuilds every page from the splash.
    const AppLocalizations &texts = AppLocalizations::current();
    // The field's own rules (required, at least 6 characters) are all the new password needs.
    m_password = new AppPasswordFormField(texts.createNewPasswordScreenNewPasswordFormLabel(), FieldValidator{},
                                          QString(), content);
    m_password->setObjectName(QStringLiteral("password"));
    body->addWidget(m_password);
    body->addSpacing(16);
    // The confirmation's validator reads the password field's text when it runs, so it compares
    // against what the first field holds when the form is checked, not when the confirmation was
    // typed.
    m_confirmation = new AppPasswordFormField(
        texts.createNewPasswordScreenConfirmationPasswordFormLabel(),
        [this](const QString &value) {
            const AppLocalizations &t = AppLocalizations::current();
            return FormValidator::confirmPassword(
                value, m_password->text(), t.inputValidatorsPasswordEmptyErrorMessage(),
                t.inputValidatorsPasswordLengthErrorMessage(), t.inputValidatorsPasswordNotMatchErrorMessage());
        },
        QString(), content);
    m_confirmation->setObjectName(QStringLiteral("confirmation"));
    body->addWidget(m_confirmation);
    body->addSpacing(32);

    // Created with an empty label; retranslate sets the text once everything else is built.
    m_reset = new AppFilledButton(
        QString(), [this] { resetPassword(); }, content);
    m_reset->setObjectName(QStringLiteral("resetPassword"));
    m_reset->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    body->addWidget(m_reset);
    body->addStretch(1);
    setContentWidth(ContentWidth::ReadableColumn);
    setBody(content, {.top = 32});
    setMainButton(m_reset);
    setFirstField(m_password);
    pressMainButtonOnEnter(m_confirmation);

    // Kept in m_listener so the subscription lasts as long as the screen; only the data case is
    // handled here.
    m_listener = ScreenRefExtension::norvListen(
        this, container, resetPasswordNotifierProvider,
        NorvListenOptions<state::Unit>{.whenData = [this](const state::Unit &) {
            // A finished flow: nothing to go back to.
            m_container.read(appRouterProvider)->go(QStringLiteral("/password_updated_successfully"));
        }});
    // Runs last because it writes to every label and the button, which must all exist by then.
    retranslate();
}

void CreateNewPasswordScreen::changeEvent(QEvent *event) {
    ScreenFrame::changeEvent(event);
    if (event->type() == QEvent::LocaleChange) retranslate();
}

void CreateNewPasswordScreen::retranslate() {
    const AppLocalizations &texts = AppLocalizations::of(locale());
    m_title->setText(texts.createNewPasswordScreenAppBarLabel());
    m_heading->setText(texts.createNewPasswordScreenMessageLabel());
    m_instruction->setText(texts.createNewPasswordScreenInstructionLabel());
    m_reset->setText(texts.createNewPasswordScreenResetPasswordButtonLabel());
    // The new text can change the button's size hint, so its layout is told to recompute.
    m_reset->updateGeometry();
}

void CreateNewPasswordScreen::resetPassword() {
    // Both fields must pass. The returned task is discarded, so the outcome reaches the screen
    // only through the listener.
    if (!validateAll({m_password, m_confirmation})) return;
    (void)m_container.notifier(resetPasswordNotifierProvider)
        .resetPassword(m_email, m_password->text(), m_confirmation->text());
}

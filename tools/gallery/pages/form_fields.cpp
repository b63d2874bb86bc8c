// The form fields in their states: empty, filled, with an error, disabled;
// the code boxes, the resend countdown and the checkbox.

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "core/design_system/app_theme.h"
#include "core/utils/form_validator.h"
#include "core/widgets/app_checkbox_button.h"
#include "core/widgets/app_password_form_field.h"
#include "core/widgets/app_text_form_field.h"
#include "core/widgets/countdown_timer.h"
#include "core/widgets/pin_form_field.h"
#include "gallery.h"
#include "generated/l10n/app_localizations.h"

namespace {

// Lays out one column of fields, each put into a single state before the page is returned. All
// texts come from the localizations for the page's language code.
QWidget *buildFormFields(state::Container &container, const QString &code) {
    const AppLocalizations &l10n = AppLocalizations::of(code);
    const AppColor &colors = AppTheme::colors();
    auto *page = new QWidget;
    page->setObjectName("scaffold");
    page->setAutoFillBackground(true);
    auto *body = new QVBoxLayout(page);
    body->setContentsMargins(24, 24, 24, 24);
    body->setSpacing(16);

    // Captures the localizations by reference, so the email messages are in the page's language
    // whenever the rule runs.
    auto emailRule = [&l10n](const QString &value) {
        return FormValidator::email(value, l10n.inputValidatorsEmailEmptyErrorMessage(),
                                    l10n.inputValidatorsEmailInvalidErrorMessage());
    };
    // A filled field with no validator shows the plain filled state.
    body->addWidget(new AppTextFormField({.labelText = l10n.SignInScreenEmailTextFieldLabel(),
                                          .keyboardType = KeyboardType::emailAddress,
                                          .initialValue = QStringLiteral("sara@example.com")}));
    body->addWidget(new AppTextFormField({.labelText = l10n.createAccountScreenFullNameTextFieldLabel()}));
    // Starts with an incomplete address and is validated at once, so its error message is already
    // there on the first paint, with no typing needed.
    auto *invalidEmail = new AppTextFormField({.labelText = l10n.createAccountScreenEmailTextFieldLabel(),
                                               .validator = emailRule,
                                               .initialValue = QStringLiteral("sara@")});
    invalidEmail->validate();
    body->addWidget(invalidEmail);

    auto *password = new AppPasswordFormField(l10n.SignInScreenPasswordTextFieldLabel(), {});
    password->setText(QStringLiteral("secret-words"));
    body->addWidget(password);
    // This field is validated while empty, so it shows its empty-field state under the hint text.
    auto *emptyPassword = new AppPasswordFormField(l10n.changePasswordScreenNewPasswordTextFieldLabel(), {},
                                                   l10n.changePasswordScreenNewPasswordTextFieldHint());
    emptyPassword->validate();
    body->addWidget(emptyPassword);

    // A disabled field that still holds a value, so the disabled look is shown with text in it.
    body->addWidget(new AppTextFormField({.initialValue = QStringLiteral("sara@example.com"), .enabled = false}));
    // A multi-line field that grows from three to four lines, with only a hint in it.
    body->addWidget(new AppTextFormField(
        {.hintText = l10n.writeReviewScreenWriteYourReviewInstruction(), .maxLines = 4, .minLines = 3}));

    // Two digits with no validator, so the boxes show a partly entered code without any message.
    auto *pin = new PinFormField({.textStyle = AppTextStyle::workSans20pxSemibold()});
    pin->setText(QStringLiteral("48"));
    body->addWidget(pin);
    // Three digits checked by the one-time-code rule, then validated, so the boxes show the rule's
    // message in the page's language.
    auto *wrongPin = new PinFormField({.validator = [&l10n](const QString &value) {
        return FormValidator::otp(value, l10n.inputValidatorsEmptyOTPErrorMessage(),
                                  l10n.inputValidatorsInvalidOTPErrorMessage());
    }});
    wrongPin->setText(QStringLiteral("482"));
    wrongPin->validate();
    body->addWidget(wrongPin);

    const TextStyle countdownStyle = AppTextStyle::workSans14pxRegular().withColor(colors.gray700());
    // Two countdowns started at 30 and at 0 show a running timer and a finished one. Their
    // callbacks do nothing.
    body->addWidget(new CountdownTimer(
        container, 30, [] {}, countdownStyle));
    body->addWidget(new CountdownTimer(
        container, 0, [] {}, countdownStyle));

    auto *boxes = new QHBoxLayout;
    boxes->setSpacing(8);
    // Four checkboxes cover every mix of checked or unchecked with enabled or disabled.
    boxes->addWidget(new AppCheckboxButton(true));
    boxes->addWidget(new AppCheckboxButton(false));
    auto *disabledChecked = new AppCheckboxButton(true);
    disabledChecked->setEnabled(false);
    boxes->addWidget(disabledChecked);
    auto *disabled = new AppCheckboxButton(false);
    disabled->setEnabled(false);
    boxes->addWidget(disabled);
    boxes->addStretch(1);
    body->addLayout(boxes);
    body->addStretch(1);
    return page;
}

const gallery::Registrar registrar{{QStringLiteral("form_fields"), &buildFormFields}};

} // namespace

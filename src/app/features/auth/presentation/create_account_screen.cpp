/*
 * Builds the registration form as a bottom-anchored column inside the frame's scroll area and
 * sends it through RegisterNotifier. The phone's country starts as Egypt, and m_country follows
 * the phone input's country callback. create() validates all five fields before sending. A
 * non-empty answer from the notifier shows its message and pushes the one-time-code page. The
 * scroll position is kept as a distance from the bottom edge, so content that grows above does not
 * move the part in view.
 */
#include "features/auth/presentation/create_account_screen.h"

#include "core/routes/navigator.h"

#include <algorithm>

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "core/design_system/app_text_style.h"
#include "core/design_system/app_theme.h"
#include "core/extensions/screen_ref_extension.h"
#include "core/routes/app_router.h"
#include "core/utils/form_validator.h"
#include "core/utils/snack_bars.h"
#include "core/widgets/app_buttons.h"
#include "core/widgets/app_image.h"
#include "core/widgets/app_password_form_field.h"
#include "core/widgets/app_text_form_field.h"
#include "core/widgets/app_text.h"
#include "features/auth/presentation/otp_args.h"
#include "features/auth/presentation/register_notifier.h"
#include "features/auth/presentation/widgets/phone_input/phone_input.h"
#include "generated/l10n/app_localizations.h"
#include "state/container.h"

namespace {

// Falls back to the first entry when the list holds no "EG". That fallback needs countries() to
// hold at least one entry, since first() on an empty list is not allowed.
const Country &egypt() {
    for (const Country &country : countries())
        if (country.code == QLatin1String("EG")) return country;
    return countries().first();
}

// Single-line labels for the heading and the login row.
QLabel *styledLabel(const TextStyle &style, QWidget *parent) {
    return appText(style, parent, {.wordWrap = false});
}

} // namespace

// m_country is declared before the widget members, so it already holds Egypt when the phone input
// below is given it as its first country.
CreateAccountScreen::CreateAccountScreen(state::Container &container, QWidget *parent)
    : ScreenFrame(parent), m_container(container), m_country(egypt()) {
    // No app bar, yet the way back to sign-in is the usual one: Esc,
    // Alt+Left, the mouse's back button.
    Navigator::markPoppedOnBack(this);
    // The texts are read once. This screen has no retranslate, so a locale change does not update
    // them.
    const AppLocalizations &texts = AppLocalizations::current();
    const AppColor &colors = AppTheme::colors();

    auto *content = new QWidget;
    QVBoxLayout *column = columnLayout(content);
    content->setObjectName(QStringLiteral("createAccountContent"));
    // Anchored at the bottom: the lower fields and the button stay in view
    // when the window is short, the free room goes above the logo.
    column->addStretch(1);

    column->addWidget(
        AppImage::asset(QStringLiteral("assets/images/app_logo.png"), Qt::KeepAspectRatio, 120, 120, content), 0,
        Qt::AlignHCenter);
    column->addSpacing(16);
    // The heading text is also used as the window title just below.
    QLabel *title = styledLabel(AppTextStyle::workSans20pxSemibold(), content);
    title->setObjectName(QStringLiteral("title"));
    title->setAlignment(Qt::AlignCenter);
    title->setText(texts.createAccountScreenCreateAccountLabel());
    // No bar title: the window names the form by its heading.
    setWindowTitle(texts.createAccountScreenCreateAccountLabel());
    column->addWidget(title);
    column->addSpacing(24);

    m_name = new AppTextFormField(
        {.labelText = texts.createAccountScreenFullNameTextFieldLabel(),
         .textInputAction = TextInputAction::next,
         .keyboardType = KeyboardType::name,
         .validator =
             [this](const QString &value) {
                 // The message is looked up in the widget's locale when validation runs, not when
                 // the field is built.
                 return FormValidator::required(
                     value, AppLocalizations::of(locale()).inputValidatorsFullNameEmptyErrorMessage());
             }},
        content);
    m_name->setObjectName(QStringLiteral("fullName"));
    column->addWidget(m_name);
    column->addSpacing(16);

    m_email =
        new AppTextFormField({.labelText = texts.createAccountScreenEmailTextFieldLabel(),
                              .textInputAction = TextInputAction::next,
                              .keyboardType = KeyboardType::emailAddress,
                              .validator =
                                  [this](const QString &value) {
                                      // The same validator call sets both messages, one for an
                                      // empty value and one for an invalid address.
                                      const AppLocalizations &t = AppLocalizations::of(locale());
                                      return FormValidator::email(value, t.inputValidatorsEmailEmptyErrorMessage(),
                                                                  t.inputValidatorsEmailInvalidErrorMessage());
                                  }},
                             content);
    m_email->setObjectName(QStringLiteral("email"));
    column->addWidget(m_email);
    column->addSpacing(16);

    // Each pick in the phone input's country picker updates m_country. create() and
    // selectedCountry() read the country from there, not from the input.
    m_phone = new PhoneInput({.initialCountry = m_country,
                              .onCountryChanged = [this](const Country &country) { m_country = country; },
                              .borderColor = colors.gray400(),
                              .textStyle = AppTextStyle::workSans14pxMedium(),
                              .hintStyle = AppTextStyle::workSans14pxRegular().withColor(colors.gray650()),
                              .validator =
                                  [this](const QString &value) {
                                      // This checks only the typed number; the dial code comes
                                      // from m_country.
                                      const AppLocalizations &t = AppLocalizations::of(locale());
                                      return FormValidator::phone(value, t.inputValidatorsPhoneEmptyErrorMessage(),
                                                                  t.inputValidatorsInvalidPhoneErrorMessage());
                                  }},
                             content);
    m_phone->setObjectName(QStringLiteral("phone"));
    // Its message lines up with, and looks like, those of the other fields.
    m_phone->errorLabel()->setFont(m_name->errorLabel()->font());
    m_phone->errorLabel()->setContentsMargins(m_name->errorLabel()->contentsMargins());
    column->addWidget(m_phone);
    column->addSpacing(16);

    // The field's own rules are the password's: required, at least 6.
    m_password = new AppPasswordFormField(texts.createAccountScreenPasswordTextFieldLabel(), {}, QString(), content);
    m_password->setObjectName(QStringLiteral("password"));
    column->addWidget(m_password);
    column->addSpacing(16);

    m_confirmation = new AppPasswordFormField(
        texts.createAccountScreenConfirmPasswordTextFieldLabel(),
        [this](const QString &value) {
            // The confirmation is compared with the password field's text at validation time, so
            // editing the password changes the outcome of the next check.
            const AppLocalizations &t = AppLocalizations::of(locale());
            return FormValidator::confirmPassword(
                value, m_password->text(), t.inputValidatorsPasswordEmptyErrorMessage(),
                t.inputValidatorsPasswordLengthErrorMessage(), t.inputValidatorsPasswordNotMatchErrorMessage());
        },
        QString(), content);
    m_confirmation->setObjectName(QStringLiteral("confirmPassword"));
    column->addWidget(m_confirmation);
    column->addSpacing(32);

    // Its callback runs the same create() that is public for outside callers.
    m_create = new AppFilledButton(
        texts.createAccountScreenCreateButtonLabel(), [this] { create(); }, content);
    m_create->setObjectName(QStringLiteral("create"));
    m_create->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    column->addWidget(m_create);
    column->addSpacing(16);

    auto *loginRow = new QHBoxLayout;
    loginRow->setSpacing(4);
    loginRow->addStretch(1);
    QLabel *haveAccount = styledLabel(AppTextStyle::workSans14pxRegular().withColor(colors.gray700()), content);
    haveAccount->setText(texts.createAccountScreenHaveAnAccountLabel());
    loginRow->addWidget(haveAccount);
    // Pops this page off the router's stack rather than routing to sign-in by name.
    m_login = new AppTextButton(
        texts.createAccountScreenLoginButtonLabel(), [this] { m_container.read(appRouterProvider)->pop(); },
        AppTextStyle::workSans14pxBold().withColor(AppTheme::primary()), content);
    m_login->setObjectName(QStringLiteral("login"));
    loginRow->addWidget(m_login);
    loginRow->addStretch(1);
    column->addLayout(loginRow);
    setContentWidth(ContentWidth::ReadableColumn);
    // Padding of 24 on the sides, top and bottom around the column.
    setBody(content, {.side = 24, .top = 24, .bottom = 24});
    setMainButton(m_create);
    setFirstField(m_name);
    pressMainButtonOnEnter(m_confirmation);

    // Scrolled as from the bottom edge: a short window opens at the button,
    // and messages appearing above keep the part in view where it was.
    QScrollBar *bar = scrollArea()->verticalScrollBar();
    // For example, with a maximum of 500 and a value of 380, the bar stores 120 as the distance
    // from the bottom.
    connect(bar, &QScrollBar::valueChanged, this, [this, bar](int value) { m_fromBottom = bar->maximum() - value; });
    // If messages then grow the range to 560, the bar is set to 560 − 120 = 440, the same distance
    // from the bottom. std::max stops at 0 when the offset is larger than the new maximum.
    connect(bar, &QScrollBar::rangeChanged, this,
            [this, bar](int, int max) { bar->setValue(std::max(0, max - m_fromBottom)); });

    // Only a present answer opens the next page; an empty optional leaves the screen as it is.
    m_registerSubscription = ScreenRefExtension::norvListen<std::optional<MessageResponse>>(
        this, m_container, registerNotifierProvider,
        {.handleLoading = true, .whenData = [this](const std::optional<MessageResponse> &answer) {
             if (answer) onRegistered(answer->message);
         }});
}

CreateAccountScreen::~CreateAccountScreen() = default;

void CreateAccountScreen::create() {
    // Nothing is sent unless all five fields pass. The name, e-mail and phone are trimmed, while
    // the passwords go exactly as typed. The dial code is taken from the tracked country.
    if (!validateAll({m_name, m_email, m_phone, m_password, m_confirmation})) return;
    (void)m_container.notifier(registerNotifierProvider)
        .registerAccount({.email = m_email->text().trimmed(),
                          .name = m_name->text().trimmed(),
                          .password = m_password->text(),
                          .passwordConfirmation = m_confirmation->text(),
                          .phone = m_phone->number().trimmed(),
                          .phoneKey = m_country.dialCode});
}

// The one-time-code page gets the server's message, the trimmed e-mail (the same one that was
// sent) and the register type. The result of push is discarded.
void CreateAccountScreen::onRegistered(const QString &message) {
    SnackBars::showSuccessSnackBar(this, message);
    (void)m_container.read(appRouterProvider)
        ->push(QStringLiteral("/otp"), OtpArgs{message, m_email->text().trimmed(), OtpType::register_});
}

/*
 * Builds the sign-in form and drives it: submit validates the fields, including a code field that
 * exists only while the external box is ticked, and hands them to the login notifier. The listener
 * set up at the end of the constructor calls signedIn when the login state becomes data holding an
 * answer. signedIn starts the session, then either closes this page with true for the page below,
 * or returns to kept pages, or routes to "/main". awaitedBelow lets other pages find a sign-in
 * page that waits lower in the navigator's stack.
 */
#include "features/auth/presentation/sign_in_screen.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include "core/design_system/app_text_style.h"
#include "core/design_system/app_theme.h"
#include "core/extensions/screen_ref_extension.h"
#include "core/routes/app_router.h"
#include "core/routes/navigator.h"
#include "core/utils/form_validator.h"
#include "core/widgets/app_app_bar.h"
#include "core/widgets/app_buttons.h"
#include "core/widgets/app_checkbox_button.h"
#include "core/widgets/app_image.h"
#include "core/widgets/app_password_form_field.h"
#include "core/widgets/app_text_form_field.h"
#include "core/widgets/form_field_validation.h"
#include "core/widgets/app_text.h"
#include "features/auth/presentation/login_notifier.h"
#include "features/auth/presentation/session_notifier.h"
#include "generated/l10n/app_localizations.h"
#include "state/container.h"

namespace {

constexpr int kLogoSize = 120;

// The loaded language; English before any load (a screen made on its own).
const AppLocalizations &texts() {
    // AppLocalizations::current throws LocalizationsNotLoadedError when nothing is loaded;
    // catching it keeps the constructor and the validators working then.
    try {
        return AppLocalizations::current();
    } catch (const LocalizationsNotLoadedError &) {
        return AppLocalizations::of(QStringLiteral("en"));
    }
}

QLabel *styledLabel(const TextStyle &style, QColor colour, QWidget *parent) {
    // Word wrap is off for every label made here; the welcome label turns it back on afterwards.
    return appText(style, parent, {.colour = colour, .wordWrap = false});
}

} // namespace

SignInScreen::SignInScreen(state::Container &container, QWidget *parent) : ScreenFrame(parent), m_container(container) {
    const AppLocalizations &l10n = texts();
    const AppColor &colors = AppTheme::colors();

    auto *appBar = new AppAppBar(container, nullptr, true, {}, QColor(Qt::transparent));
    appBar->setObjectName(QStringLiteral("appBar"));
    // At the bottom of the stack (after Logout) its arrow leads to Explore
    // as a guest, as a phone's back leaves for the home.
    setAppBar(appBar);
    // Its bar has no title: the window names the form by its button.
    setWindowTitle(l10n.signInScreenLoginButtonLabel());

    auto *column = new QWidget;
    QVBoxLayout *layout = columnLayout(column);

    layout->addStretch(1);
    auto *logo = AppImage::asset(QStringLiteral("assets/images/app_logo.png"), Qt::KeepAspectRatio, kLogoSize,
                                 kLogoSize, column);
    logo->setObjectName(QStringLiteral("logo"));
    layout->addWidget(logo, 0, Qt::AlignHCenter);
    layout->addSpacing(16);

    m_welcome = styledLabel(AppTextStyle::workSans28pxRegular(), QColor(), column);
    m_welcome->setObjectName(QStringLiteral("welcome"));
    m_welcome->setAlignment(Qt::AlignCenter);
    m_welcome->setWordWrap(true);
    m_welcome->setText(l10n.signInScreenWelcomeBackLabel());
    layout->addWidget(m_welcome);
    layout->addSpacing(28);

    m_email =
        new AppTextFormField({.labelText = l10n.SignInScreenEmailTextFieldLabel(),
                              .textInputAction = TextInputAction::next,
                              .keyboardType = KeyboardType::emailAddress,
                              .validator =
                                  [](const QString &value) {
                                      // The texts are fetched each time the field is checked, not
                                      // captured at construction, so the messages follow the
                                      // language loaded at validation.
                                      const AppLocalizations &t = texts();
                                      return FormValidator::email(value, t.inputValidatorsEmailEmptyErrorMessage(),
                                                                  t.inputValidatorsEmailInvalidErrorMessage());
                                  }},
                             column);
    m_email->setObjectName(QStringLiteral("email"));
    layout->addWidget(m_email);
    layout->addSpacing(16);

    // The field's own rules are the ones sign-in asks for: required, then at
    // least six characters, counted as typed.
    m_password = new AppPasswordFormField(l10n.SignInScreenPasswordTextFieldLabel(), {}, {}, column);
    m_password->setObjectName(QStringLiteral("password"));
    layout->addWidget(m_password);
    layout->addSpacing(4);

    // Pushed rather than gone to, so this form stays on the stack below with what was typed.
    m_forgotPassword = new AppTextButton(
        l10n.signInScreenForgotPasswordButtonLabel(),
        [this] { m_container.read(appRouterProvider)->push(QStringLiteral("/forgetPassword")); },
        AppTextStyle::workSans14pxMedium().withColor(colors.primary()), column);
    m_forgotPassword->setObjectName(QStringLiteral("forgotPassword"));
    m_forgotPassword->setPadding(QMargins(4, 8, 4, 8));
    // The trailing edge: right in English, left in Arabic.
    layout->addWidget(m_forgotPassword, 0, Qt::AlignRight);
    layout->addSpacing(4);

    auto *externalRow = new QHBoxLayout;
    externalRow->setSpacing(8);
    // Starts unticked, so no code field exists until the first tick.
    m_externalBox = new AppCheckboxButton(
        false, [this](bool on) { setExternalPlatform(on); }, column);
    m_externalBox->setObjectName(QStringLiteral("externalPlatform"));
    externalRow->addWidget(m_externalBox);
    m_externalLabel = styledLabel(AppTextStyle::workSans14pxRegular(), colors.gray800(), column);
    m_externalLabel->setText(l10n.signInScreenExternalPlatformCheckbox());
    // The text beside the box names it.
    m_externalLabel->setBuddy(m_externalBox);
    m_externalLabel->setCursor(Qt::PointingHandCursor);
    // The filter passes clicks on the label on to the box; see eventFilter.
    m_externalLabel->installEventFilter(this);
    externalRow->addWidget(m_externalLabel, 1);
    layout->addLayout(externalRow);

    // An empty slot between the checkbox row and the login button where the code field is
    // inserted; its margins stay zero while empty so no gap shows.
    m_codeSlot = new QVBoxLayout;
    m_codeSlot->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(m_codeSlot);
    layout->addSpacing(24);

    m_login = new AppFilledButton(
        l10n.signInScreenLoginButtonLabel(), [this] { submit(); }, column);
    m_login->setObjectName(QStringLiteral("login"));
    m_login->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    layout->addWidget(m_login);
    layout->addSpacing(16);

    auto *accountRow = new QHBoxLayout;
    accountRow->setSpacing(4);
    accountRow->addStretch(1);
    m_noAccount = styledLabel(AppTextStyle::workSans14pxRegular(), colors.gray700(), column);
    m_noAccount->setText(l10n.signInScreenDoNotHaveAnAccountLabel());
    accountRow->addWidget(m_noAccount);
    m_createAccount = new AppTextButton(
        l10n.signInScreenCreateAccountButtonLabel(),
        [this] { m_container.read(appRouterProvider)->push(QStringLiteral("/register")); },
        AppTextStyle::workSans14pxMedium().withColor(colors.primary()), column);
    m_createAccount->setObjectName(QStringLiteral("createAccount"));
    m_createAccount->setPadding(QMargins(4, 8, 4, 8));
    accountRow->addWidget(m_createAccount);
    accountRow->addStretch(1);
    layout->addLayout(accountRow);
    layout->addStretch(1);

    setContentWidth(ContentWidth::ReadableColumn);
    setBody(column, {.side = 24, .top = 16, .bottom = 24});
    setMainButton(m_login);
    setFirstField(m_email);
    // Enter in the password field presses the main button set just above, which runs submit.
    pressMainButtonOnEnter(m_password);
    // A slim bar over the page's own background: the form scrolls only when
    // the window is short.
    scrollArea()->verticalScrollBar()->setStyleSheet(
        QStringLiteral("QScrollBar:vertical { width: 6px; margin: 2px 0; background: transparent; border: none; }"
                       "QScrollBar::handle:vertical { background: #CCC8C8; border-radius: 3px; min-height: 32px; }"
                       "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
                       "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: transparent; }"));

    // Only a data value holding an answer calls signedIn; the initial empty data value does
    // nothing here.
    m_loginListener = ScreenRefExtension::norvListen(
        this, m_container, loginNotifierProvider,
        NorvListenOptions<std::optional<AuthResponse>>{.whenData = [this](const std::optional<AuthResponse> &answer) {
            if (answer) signedIn(*answer);
        }});
}

// Defined here, where the forward-declared widget types are complete.
SignInScreen::~SignInScreen() = default;

AppTextFormField *SignInScreen::platformCodeField() const {
    // Null once the field is deleted: QPointer clears itself when its object is destroyed.
    return m_code.data();
}

void SignInScreen::setExternalPlatform(bool on) {
    // Creates the field only when ticked and absent, so repeated ticks never add a second one.
    if (on && m_code.isNull()) {
        const AppLocalizations &l10n = texts();
        m_code = new AppTextFormField({.labelText = l10n.signInScreenInstructorCodeHint(),
                                       .textInputAction = TextInputAction::done,
                                       .validator =
                                           [](const QString &value) {
                                               return FormValidator::required(
                                                   value, texts().signInScreenExternalPlatformErrorMessage());
                                           }},
                                      m_login->parentWidget());
        m_code->setObjectName(QStringLiteral("platformCode"));
        pressMainButtonOnEnter(m_code.data());
        // Gives the code field a 12-pixel gap above it only while it is present.
        m_codeSlot->setContentsMargins(0, 12, 0, 0);
        m_codeSlot->addWidget(m_code);
        // A widget added under a parent that is already shown stays hidden until show is called.
        m_code->show();
    } else if (!on && !m_code.isNull()) {
        // A new field next time: neither the text nor an old error comes back.
        delete m_code.data();
        m_codeSlot->setContentsMargins(0, 0, 0, 0);
    }
}

void SignInScreen::submit() {
    const LoginState &current = m_container.read(loginNotifierProvider);
    // A press while a login is running is ignored, so no second request starts.
    if (current.isLoading()) return;
    FormGroup form{m_email, m_password};
    // Checks both the box and the field, so the code is validated and sent only when the field
    // exists.
    const bool external = m_externalBox->value() && !m_code.isNull();
    if (external) form.add(m_code);
    // Any invalid field stops here with nothing sent.
    if (!form.validate()) return;
    std::optional<QString> code;
    // Only the code is trimmed; the e-mail and password go as typed.
    if (external) code = m_code->text().trimmed();
    clearFieldFocus();
    m_container.notifier(loginNotifierProvider).login(m_email->text(), std::move(code), m_password->text());
}

void SignInScreen::signedIn(const AuthResponse &response) {
    // startSession may notify listeners that destroy this screen, for instance by routing away;
    // the QPointer shows whether the object still exists before any member is touched.
    const QPointer<SignInScreen> self(this);
    m_container.notifier(sessionNotifierProvider).startSession(response.data);
    if (self.isNull()) return;
    if (hasPageBelow()) {
        // The guard that pushed this page runs its action on true.
        Navigator::of(this)->closePage(this, std::any(true));
        return;
    }
    // After the server ended a session, the same account comes back to the
    // pages it had open (a lesson, say); anyone else starts at the main
    // screen.
    const std::shared_ptr<EndedSession> ended = m_container.read(endedSessionProvider);
    // An empty account never equals an id, so without an ended session everyone goes to "/main".
    // For example, if account 7's session was ended and user 7 signs in, returnToKept is tried; if
    // user 9 signs in, the route is "/main".
    const bool sameAccount = ended->account == response.data.user.id;
    // Cleared either way, so the kept pages are offered only once.
    ended->account.reset();
    const std::shared_ptr<AppRouter> router = m_container.read(appRouterProvider);
    // returnToKept is called only for the same account; when it returns false, "/main" is used
    // instead.
    if (!sameAccount || !router->returnToKept()) router->go(QStringLiteral("/main"));
}

SignInScreen *SignInScreen::awaitedBelow(const QWidget *widget) {
    const Navigator *navigator = Navigator::of(widget);
    if (navigator == nullptr) return nullptr;
    // Walks from the top page down to the page that is the widget or contains it; index ends at -1
    // when none does.
    int index = navigator->pageCount() - 1;
    for (; index >= 0; --index) {
        const QWidget *page = navigator->pageAt(index);
        if (page != nullptr && (page == widget || page->isAncestorOf(widget))) break;
    }
    // Then searches below that page, stopping before index 0, so a sign-in at the very bottom
    // never counts, since it has no page under it. For example, with pages [Main, SignIn,
    // Register] asked from Register, index is 2 and i = 1 finds SignIn; with index 0 or -1 the
    // loop never runs.
    for (int i = index - 1; i > 0; --i)
        if (auto *signIn = qobject_cast<SignInScreen *>(navigator->pageAt(i))) return signIn;
    return nullptr;
}

bool SignInScreen::hasPageBelow() const {
    const Navigator *navigator = Navigator::of(this);
    // Without a navigator there is no stack, so the answer is false.
    return navigator != nullptr && navigator->hasPageBelow(this);
}

void SignInScreen::clearFieldFocus() {
    QWidget *focused = QApplication::focusWidget();
    // Focus is cleared only when it lies inside this screen; a focused widget elsewhere is left
    // alone.
    if (focused != nullptr && isAncestorOf(focused)) focused->clearFocus();
}

bool SignInScreen::eventFilter(QObject *watched, QEvent *event) {
    // The label ticks the box too.
    if (watched == m_externalLabel && event->type() == QEvent::MouseButtonRelease) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        // Acts only on a left release inside the label's rectangle, so a press dragged off the
        // label does not toggle the box; it toggles it through click().
        if (mouse->button() == Qt::LeftButton && m_externalLabel->rect().contains(mouse->position().toPoint()))
            m_externalBox->click();
    }
    // The event is always passed on, never swallowed, so the label still receives it.
    return ScreenFrame::eventFilter(watched, event);
}

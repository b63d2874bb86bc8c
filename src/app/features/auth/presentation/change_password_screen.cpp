/*
 * Builds the change-password page. It has three password fields, each under a caption, and a save
 * button in the bottom area. Saving validates the fields and hands the three texts to
 * ChangePasswordNotifier. When the notifier's state turns to data, onChanged ends the session and
 * routes to the password-updated page. The title, captions and button text are set in retranslate,
 * which runs once at construction and again on each locale change; the field hints are set only
 * here.
 */
#include "features/auth/presentation/change_password_screen.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

#include "core/design_system/app_text_style.h"
#include "core/extensions/screen_ref_extension.h"
#include "core/routes/app_router.h"
#include "core/utils/form_validator.h"
#include "core/widgets/app_app_bar.h"
#include "core/widgets/app_buttons.h"
#include "core/widgets/app_password_form_field.h"
#include "core/widgets/form_field_validation.h"
#include "features/auth/presentation/change_password_notifier.h"
#include "features/auth/presentation/session_notifier.h"
#include "generated/l10n/app_localizations.h"
#include "state/container.h"

namespace {

// The caption is plain text and wraps, so a long translated label breaks onto more lines instead
// of widening the column.
QLabel *passwordCaption(QWidget *parent) {
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setFont(AppTextStyle::workSans14pxRegular().font());
    return label;
}

} // namespace

ChangePasswordScreen::ChangePasswordScreen(state::Container &container, QWidget *parent)
    : ScreenFrame(parent), m_container(container) {
    m_title = new QLabel;
    m_title->setTextFormat(Qt::PlainText);
    setAppBar(new AppAppBar(container, m_title, true));

    auto *content = new QWidget;
    QVBoxLayout *body = columnLayout(content);

    // Hints are set once: a change of language rebuilds every page from the splash.
    const AppLocalizations &texts = AppLocalizations::current();
    // Places a caption above its field with gaps of 8 and 20. The label pointer is taken by
    // reference so that the member itself gets set here.
    const auto group = [&](QLabel *&label, AppPasswordFormField *field) {
        label = passwordCaption(content);
        body->addWidget(label);
        body->addSpacing(8);
        body->addWidget(field);
        body->addSpacing(20);
    };
    // The field's own rules (required, at least 6 characters, untrimmed) are
    // all the first two need.
    m_current = new AppPasswordFormField(QString(), FieldValidator{},
                                         texts.changePasswordScreenCurrentPasswordTextFieldHint(), content);
    m_current->setObjectName(QStringLiteral("currentPassword"));
    group(m_currentCaption, m_current);
    m_new = new AppPasswordFormField(QString(), FieldValidator{}, texts.changePasswordScreenNewPasswordTextFieldHint(),
                                     content);
    m_new->setObjectName(QStringLiteral("newPassword"));
    group(m_newCaption, m_new);
    m_confirmation = new AppPasswordFormField(
        QString(),
        [this](const QString &value) {
            // The new field is read when validation runs, so the match is checked against whatever
            // is typed at that moment. The messages follow the widget's locale at that moment too.
            const AppLocalizations &t = AppLocalizations::of(locale());
            return FormValidator::confirmPassword(value, m_new->text(), t.inputValidatorsPasswordEmptyErrorMessage(),
                                                  t.inputValidatorsPasswordLengthErrorMessage(),
                                                  t.inputValidatorsPasswordNotMatchErrorMessage());
        },
        texts.changePasswordScreenConfirmNewPasswordTextFieldHint(), content);
    m_confirmation->setObjectName(QStringLiteral("confirmation"));
    group(m_confirmationCaption, m_confirmation);
    body->addStretch(1);
    setContentWidth(ContentWidth::ReadableColumn);
    setBody(content);

    // The text starts empty and is filled by retranslate.
    m_save = new AppFilledButton(QString(), [this] { save(); });
    m_save->setObjectName(QStringLiteral("saveChanges"));
    m_save->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setBottomArea(m_save);
    setMainButton(m_save);
    setFirstField(m_current);
    pressMainButtonOnEnter(m_confirmation);

    // Kept in m_listener so that the subscription lasts exactly as long as the screen.
    m_listener = ScreenRefExtension::norvListen(
        this, container, changePasswordNotifierProvider,
        NorvListenOptions<state::Unit>{.whenData = [this](const state::Unit &) { onChanged(); }});
    // Fills every text the constructor left empty.
    retranslate();
}

void ChangePasswordScreen::changeEvent(QEvent *event) {
    ScreenFrame::changeEvent(event);
    // The base class handles the event first; only a locale change refreshes the texts.
    if (event->type() == QEvent::LocaleChange) retranslate();
}

void ChangePasswordScreen::retranslate() {
    const AppLocalizations &texts = AppLocalizations::of(locale());
    m_title->setText(texts.changePasswordScreenAppBarTitle());
    m_currentCaption->setText(texts.changePasswordScreenCurrentPasswordTextFieldLabel());
    m_newCaption->setText(texts.changePasswordScreenNewPasswordTextFieldLabel());
    m_confirmationCaption->setText(texts.changePasswordScreenConfirmNewPasswordTextFieldLabel());
    m_save->setText(texts.changePasswordScreenSaveChangesButtonLabel());
    // The new label may have a different width, so the layout is asked to measure the button
    // again.
    m_save->updateGeometry();
}

void ChangePasswordScreen::save() {
    // Nothing is sent unless all three fields pass. The returned task is not awaited; the outcome
    // reaches the screen through m_listener.
    if (!validateAll({m_current, m_new, m_confirmation})) return;
    (void)m_container.notifier(changePasswordNotifierProvider)
        .changePassword(m_new->text(), m_current->text(), m_confirmation->text());
}

void ChangePasswordScreen::onChanged() {
    // The logout runs on in the background; it starts first so that any
    // dialog it opens on the pages below goes with them when the stack is
    // replaced.
    (void)m_container.notifier(sessionNotifierProvider).logout();
    // The route change happens right away, without waiting for the logout to finish.
    m_container.read(appRouterProvider)->go(QStringLiteral("/password_updated_successfully"));
}

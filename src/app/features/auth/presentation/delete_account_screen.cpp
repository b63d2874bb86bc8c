/*
 * Builds the screen on which a signed-in user deletes the account by confirming with the password.
 * The constructor lays out a red-bordered warning box, a caption, the password field and a red
 * delete button in the bottom area, then subscribes to the delete-account notifier. Pressing the
 * button, or Enter in the field, validates the password and starts the request. When the notifier
 * holds a server answer, onDeleted clears the session, shows that answer and routes to the
 * sign-in. retranslate sets all texts and runs again on locale changes.
 */
#include "features/auth/presentation/delete_account_screen.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "core/design_system/app_text_style.h"
#include "core/design_system/app_theme.h"
#include "core/extensions/screen_ref_extension.h"
#include "core/routes/app_router.h"
#include "core/utils/snack_bars.h"
#include "core/widgets/app_app_bar.h"
#include "core/widgets/app_buttons.h"
#include "core/widgets/app_icon.h"
#include "core/widgets/bordered_box.h"
#include "core/widgets/app_password_form_field.h"
#include "core/widgets/app_text.h"
#include "features/auth/presentation/delete_account_notifier.h"
#include "features/auth/presentation/session_notifier.h"
#include "generated/l10n/app_localizations.h"
#include "state/container.h"

namespace {

// Shared by the box border, both icons, the warning text and the delete button's background.
const QColor kRed(0xFF, 0x00, 0x00);

} // namespace

DeleteAccountScreen::DeleteAccountScreen(state::Container &container, QWidget *parent)
    : ScreenFrame(parent), m_container(container) {
    m_title = new QLabel;
    m_title->setTextFormat(Qt::PlainText);
    setAppBar(new AppAppBar(container, m_title, true));

    auto *content = new QWidget;
    QVBoxLayout *body = columnLayout(content);

    // The warning in a red-bordered box.
    auto *box = new BorderedBox(content);
    box->setBorder(kRed, 1);
    box->setRadius(10);
    auto *boxLayout = new QVBoxLayout(box);
    boxLayout->setContentsMargins(16, 16, 16, 16);
    boxLayout->setSpacing(12);
    auto *heading = new QHBoxLayout;
    heading->setSpacing(8);
    heading->addWidget(
        AppIcon::asset(QStringLiteral("assets/icons/warning.svg"), 32, kRed, std::nullopt, std::nullopt, box));
    m_warning = appText(AppTextStyle::workSans20pxSemibold(), box, {.colour = kRed});
    heading->addWidget(m_warning, 1);
    boxLayout->addLayout(heading);
    m_instruction = appText(AppTextStyle::workSans14pxRegular(), box, {.colour = AppTheme::colors().gray700()});
    boxLayout->addWidget(m_instruction);
    // A row pairing a cross icon with the text about losing courses; the icon is top-aligned so
    // that it stays beside the first line if the text wraps.
    auto *lose = new QHBoxLayout;
    lose->setSpacing(8);
    lose->addWidget(
        AppIcon::asset(QStringLiteral("assets/icons/entypo_cross.svg"), 20, kRed, std::nullopt, std::nullopt, box), 0,
        Qt::AlignTop);
    m_loseCourses = appText(AppTextStyle::workSans14pxRegular(), box, {});
    lose->addWidget(m_loseCourses, 1);
    boxLayout->addLayout(lose);
    body->addWidget(box);
    body->addSpacing(24);

    m_finalWarning = appText(AppTextStyle::workSans14pxMedium(), content, {});
    body->addWidget(m_finalWarning);
    body->addSpacing(16);
    // The caption is a separate label above the field, which is itself built with no label;
    // retranslate copies the caption's text into the field.
    m_passwordCaption = appText(AppTextStyle::workSans14pxRegular(), content, {});
    m_passwordCaption->setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
    body->addWidget(m_passwordCaption);
    body->addSpacing(8);
    // The field's own rules judge the password as typed, spaces included.
    m_password = new AppPasswordFormField(QString(), FieldValidator{}, QString(), content);
    m_password->setObjectName(QStringLiteral("password"));
    body->addWidget(m_password);
    body->addStretch(1);
    setContentWidth(ContentWidth::ReadableColumn);
    setBody(content);

    // Not added to the body column: it goes to the frame's bottom area and is also made the main
    // button.
    m_delete = AppFilledButton::withIcon(QString(),
                                         AppIcon::asset(QStringLiteral("assets/icons/delete_forever.svg"), 24,
                                                        QColor(Qt::white), std::nullopt, std::nullopt),
                                         [this] { deleteAccount(); });
    m_delete->setObjectName(QStringLiteral("deleteAccount"));
    m_delete->setBackgroundColor(kRed);
    m_delete->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setBottomArea(m_delete);
    setMainButton(m_delete);
    pressMainButtonOnEnter(m_password);

    // An empty optional, which is the notifier's initial value, is ignored; only a server answer
    // leads to onDeleted.
    m_listener = ScreenRefExtension::norvListen(
        this, container, deleteAccountNotifierProvider,
        NorvListenOptions<std::optional<MessageResponse>>{.whenData = [this](const std::optional<MessageResponse> &r) {
            if (r) onDeleted(r->message);
        }});
    retranslate();
}

void DeleteAccountScreen::changeEvent(QEvent *event) {
    ScreenFrame::changeEvent(event);
    if (event->type() == QEvent::LocaleChange) retranslate();
}

void DeleteAccountScreen::retranslate() {
    const AppLocalizations &texts = AppLocalizations::of(locale());
    m_title->setText(texts.deleteAccountScreenAppBarTitle());
    m_warning->setText(texts.deleteAccountScreenWarningLabel());
    m_instruction->setText(texts.deleteAccountScreenInstructionLabel());
    m_loseCourses->setText(texts.deleteAccountScreenLoseCoursesLabel());
    m_finalWarning->setText(texts.deleteAccountScreenFinalWarningLabel());
    m_passwordCaption->setText(texts.deleteAccountScreenPasswordTextFieldLabel());
    // The field shows the same caption text as the label above it, and the two are kept in step on
    // each retranslation.
    m_password->setCaption(m_passwordCaption->text());
    m_delete->setText(texts.deleteAccountScreenDeleteButtonLabel());
    m_delete->updateGeometry();
}

void DeleteAccountScreen::deleteAccount() {
    // The password goes as typed and the notifier trims it. For example, " secret " is validated
    // with its spaces and sent as "secret".
    if (!m_password->validate()) return;
    (void)m_container.notifier(deleteAccountNotifierProvider).deleteAccount(m_password->text());
}

void DeleteAccountScreen::onDeleted(const QString &message) {
    // Signed out at the call itself, before the sign-in is shown; no
    // logout request goes out for an account that no longer exists.
    (void)m_container.notifier(sessionNotifierProvider).clearSessionData();
    SnackBars::showSuccessSnackBar(this, message);
    // Routed with go, like the other finished flows here, rather than pushed.
    m_container.read(appRouterProvider)->go(QStringLiteral("/sign_in"));
}

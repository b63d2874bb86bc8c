/*
 * Lays out a centred success page (star image, heading, instruction and a full-width button) whose
 * button sends the router to "/sign_in" with go, where the sign-in screen's own links use push.
 * Texts are set only in retranslate, which the constructor calls last and changeEvent calls again
 * on each locale change. The widgets are therefore built with empty text and filled in afterwards.
 */
#include "features/auth/presentation/password_updated_successfully_screen.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

#include "core/design_system/app_text_style.h"
#include "core/design_system/app_theme.h"
#include "core/routes/app_router.h"
#include "core/widgets/app_buttons.h"
#include "core/widgets/app_image.h"
#include "core/widgets/app_text.h"
#include "generated/l10n/app_localizations.h"
#include "state/container.h"

PasswordUpdatedSuccessfullyScreen::PasswordUpdatedSuccessfullyScreen(state::Container &container, QWidget *parent)
    : ScreenFrame(parent), m_container(container) {
    auto *content = new QWidget;
    QVBoxLayout *layout = columnLayout(content);
    layout->addStretch(1);
    layout->addWidget(
        AppImage::asset(QStringLiteral("assets/images/success_star.png"), Qt::KeepAspectRatio, 200, 200, content), 0,
        Qt::AlignHCenter);
    layout->addSpacing(24);
    m_heading = appText(AppTextStyle::workSans20pxSemibold(), content, {.colour = AppTheme::colors().successText(), .alignment = Qt::AlignCenter});
    m_heading->setObjectName(QStringLiteral("heading"));
    layout->addWidget(m_heading);
    layout->addSpacing(8);
    m_instruction =
        appText(AppTextStyle::workSans16pxSemibold(), content, {.colour = AppTextStyle::workSans16pxSemibold().color, .alignment = Qt::AlignCenter});
    layout->addWidget(m_instruction);
    layout->addSpacing(40);
    m_backToLogin = new AppFilledButton(
        QString(), [this] { m_container.read(appRouterProvider)->go(QStringLiteral("/sign_in")); }, content);
    m_backToLogin->setObjectName(QStringLiteral("backToLogin"));
    m_backToLogin->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    layout->addWidget(m_backToLogin);
    // With the stretch added first, the content sits centred vertically in the frame.
    layout->addStretch(1);
    setContentWidth(ContentWidth::ReadableColumn);
    setBody(content, {}, Scrolling::None);
    retranslate();
}

void PasswordUpdatedSuccessfullyScreen::changeEvent(QEvent *event) {
    // The base handler runs first, and every event still reaches it; only a locale change also
    // replaces the texts.
    ScreenFrame::changeEvent(event);
    if (event->type() == QEvent::LocaleChange) retranslate();
}

void PasswordUpdatedSuccessfullyScreen::retranslate() {
    const AppLocalizations &texts = AppLocalizations::of(locale());
    m_heading->setText(texts.passwordUpdatedSuccessfullyScreenMessageLabel());
    // No bar: the window names the page by its heading.
    setWindowTitle(texts.passwordUpdatedSuccessfullyScreenMessageLabel());
    m_instruction->setText(texts.passwordUpdatedSuccessfullyScreenInstructionLabel());
    m_backToLogin->setText(texts.passwordUpdatedSuccessfullyScreenBackToLoginButtonLabel());
    // The button's text changed after it was laid out; updateGeometry makes the layout ask for its
    // new size hint, since a longer translation needs more room.
    m_backToLogin->updateGeometry();
}

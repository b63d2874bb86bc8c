/*
 * Shows the end of registration: an image, a congratulation, an instruction and one button back to
 * sign-in, all centred in a readable column with no app bar. The button pops back when
 * SignInScreen::awaitedBelow finds a sign-in screen below this one, and otherwise goes to
 * "/sign_in".
 */
#include "features/auth/presentation/create_account_success_screen.h"

#include <QLabel>
#include <QVBoxLayout>

#include "core/design_system/app_text_style.h"
#include "core/design_system/app_theme.h"
#include "core/routes/app_router.h"
#include "core/widgets/app_buttons.h"
#include "core/widgets/app_image.h"
#include "core/widgets/app_text.h"
#include "features/auth/presentation/sign_in_screen.h"
#include "generated/l10n/app_localizations.h"
#include "state/container.h"

namespace {

// Centred labels whose text is set once, at construction.
QLabel *centredLabel(const TextStyle &style, const QString &text, QWidget *parent) {
    QLabel *label = appText(style, parent, {.alignment = Qt::AlignCenter});
    label->setText(text);
    return label;
}

} // namespace

CreateAccountSuccessScreen::CreateAccountSuccessScreen(state::Container &container, QWidget *parent)
    : ScreenFrame(parent), m_container(container) {
    // The texts are read once; nothing here refreshes them on a locale change.
    const AppLocalizations &texts = AppLocalizations::current();
    const AppColor &colors = AppTheme::colors();
    // No bar: the window names the page itself.
    setWindowTitle(texts.createAccountSuccessScreenWindowTitle());

    auto *content = new QWidget;
    QVBoxLayout *column = columnLayout(content);
    // Together with the stretch at the end, this centres the block vertically when the window is
    // taller than the content.
    column->addStretch(1);
    column->addWidget(
        AppImage::asset(QStringLiteral("assets/images/success_star.png"), Qt::KeepAspectRatio, 200, 200, content), 0,
        Qt::AlignHCenter);
    column->addSpacing(32);
    QLabel *congratulations = centredLabel(AppTextStyle::workSans20pxSemibold().withColor(colors.successText()),
                                           texts.createAccountSuccessScreenCongratulationsMessageLabel(), content);
    congratulations->setObjectName(QStringLiteral("congratulations"));
    column->addWidget(congratulations);
    column->addSpacing(12);
    QLabel *instruction = centredLabel(AppTextStyle::workSans16pxRegular().withColor(colors.gray700()),
                                       texts.createAccountSuccessScreenInstructionLabel(), content);
    instruction->setObjectName(QStringLiteral("instruction"));
    column->addWidget(instruction);
    column->addSpacing(40);
    m_backToLogin = new AppFilledButton(
        texts.createAccountSuccessScreenBackToLoginButtonLabel(),
        [this] {
            // Back to the sign-in this registration started from, when an
            // action waits on it; else a fresh one.
            if (SignInScreen::awaitedBelow(this) != nullptr)
                m_container.read(appRouterProvider)->pop();
            else
                m_container.read(appRouterProvider)->go(QStringLiteral("/sign_in"));
        },
        content);
    m_backToLogin->setObjectName(QStringLiteral("backToLogin"));
    // Expands across the width of the column, while its height stays fixed.
    m_backToLogin->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    column->addWidget(m_backToLogin);
    column->addStretch(1);
    setContentWidth(ContentWidth::ReadableColumn);
    // Padding of 24 on the sides, top and bottom around the column.
    setBody(content, {.side = 24, .top = 24, .bottom = 24});
}

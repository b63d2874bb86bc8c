/*
 * Builds the update screen as a column of image, title and instruction between two stretches, with
 * the buttons in a separate bottom area. Every text is created empty and filled by retranslate(),
 * which runs at construction and again on each locale change. "Update Now" starts the store
 * redirect without awaiting it and logs any failure; "Remind me later" exists only for an optional
 * update and goes to "/landing".
 */
#include "features/app_update/presentation/app_update_screen.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

#include "core/design_system/app_text_style.h"
#include "core/routes/app_router.h"
#include "core/utils/logger.h"
#include "core/widgets/app_buttons.h"
#include "core/widgets/app_image.h"
#include "core/widgets/app_text.h"
#include "features/app_update/presentation/app_store_redirect.h"
#include "generated/l10n/app_localizations.h"
#include "state/container.h"

namespace {

QLabel *centredText(const TextStyle &style, QColor colour, QWidget *parent) {
    return appText(style, parent, {.colour = colour, .alignment = Qt::AlignCenter});
}

// The request's outcome is not looked at; only logged.
QCoro::Task<> sendRedirect(std::shared_ptr<AppStoreRedirect> redirect) {
    try {
        // A throw from the redirect, the default one's included, is caught and logged here, so it
        // never escapes the task that nobody awaits.
        co_await redirect->redirect(QString(), QString());
    } catch (const std::exception &error) {
        Logger::i(QStringLiteral("Store redirect: ") + QString::fromUtf8(error.what()));
    }
}

} // namespace

AppUpdateScreen::AppUpdateScreen(state::Container &container, bool force, QWidget *parent)
    : ScreenFrame(parent), m_container(container), m_force(force) {
    auto *content = new QWidget;
    QVBoxLayout *layout = columnLayout(content);
    // This stretch and the one after the instruction share the spare height equally, keeping the
    // group centred from top to bottom.
    layout->addStretch();
    layout->addWidget(
        AppImage::asset(QStringLiteral("assets/images/update.png"), Qt::KeepAspectRatio, 302, 180, content), 0,
        Qt::AlignHCenter);
    layout->addSpacing(32);
    m_title = centredText(AppTextStyle::workSans20pxSemibold(), QColor(), content);
    m_title->setObjectName(QStringLiteral("title"));
    layout->addWidget(m_title);
    layout->addSpacing(12);
    m_instruction = centredText(AppTextStyle::workSans16pxRegular(), QColor::fromRgba(0xFF767575), content);
    m_instruction->setObjectName(QStringLiteral("instruction"));
    layout->addWidget(m_instruction);
    layout->addStretch();
    setBody(content, {.side = 24, .top = 24, .bottom = 0}, Scrolling::None);

    auto *actions = new QWidget;
    auto *buttons = new QVBoxLayout(actions);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(12);
    m_updateNow = new AppFilledButton(
        QString(), [this] { updateNow(); }, actions);
    m_updateNow->setObjectName(QStringLiteral("updateNow"));
    m_updateNow->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    buttons->addWidget(m_updateNow);
    // With a forced update no second button is made, so m_remindLater stays null and retranslate()
    // skips it.
    if (!m_force) {
        m_remindLater = new AppOutlinedButton(
            QString(), [this] { remindMeLater(); }, nullptr, actions);
        m_remindLater->setObjectName(QStringLiteral("remindMeLater"));
        m_remindLater->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        buttons->addWidget(m_remindLater);
    }
    setBottomArea(actions, {.side = 24, .top = 0, .bottom = 24});
    retranslate();
}

void AppUpdateScreen::changeEvent(QEvent *event) {
    ScreenFrame::changeEvent(event);
    if (event->type() == QEvent::LocaleChange) retranslate();
}

void AppUpdateScreen::retranslate() {
    const AppLocalizations &texts = AppLocalizations::of(locale());
    m_title->setText(texts.appUpdateScreenNewUpdateAvailableTitle());
    m_instruction->setText(texts.appUpdateScreenInstructionLabel());
    m_updateNow->setText(texts.appUpdateScreenUpdateNowButtonLabel());
    // The new text can change the button's length with the language, so the layout is asked to
    // read its size hint again.
    m_updateNow->updateGeometry();
    if (m_remindLater) {
        m_remindLater->setText(texts.appUpdateScreenRemindMeLaterButtonLabel());
        m_remindLater->updateGeometry();
    }
}

void AppUpdateScreen::updateNow() {
    // No store identifiers: the app is not in any store the platform knows.
    sendRedirect(m_container.read(appStoreRedirectProvider));
}

void AppUpdateScreen::remindMeLater() {
    m_container.read(appRouterProvider)->go(QStringLiteral("/landing"));
}

/*
 * Shows a spinner centred between two stretches. On a later turn of the event loop it asks the
 * preferences service whether onboarding was seen, and routes to "/main" or "/onboarding".
 */
#include "features/landing/presentation/landing_screen.h"

#include <QTimer>
#include <QVBoxLayout>

#include "core/design_system/app_theme.h"
#include "core/routes/app_router.h"
#include "core/services/preferences_service.h"
#include "core/widgets/spinners.h"
#include "state/container.h"

LandingScreen::LandingScreen(state::Container &container, QWidget *parent) : QWidget(parent), m_container(container) {
    setAutoFillBackground(true);
    auto *layout = new QVBoxLayout(this);
    layout->addStretch();
    layout->addWidget(new RingSpinner(36, AppTheme::primary(), 4, 1000, this), 0, Qt::AlignCenter);
    layout->addStretch();
    // Queued with this screen as context: dropped if the screen goes first.
    QTimer::singleShot(0, this, [this] { leave(); });
}

void LandingScreen::leave() {
    // Both services are read from the container when the screen leaves, not when it is built, so
    // the onboarding flag is the one current at that moment.
    const bool seen = m_container.read(preferencesServiceProvider)->isOnboardingSeen();
    m_container.read(appRouterProvider)->go(seen ? QStringLiteral("/main") : QStringLiteral("/onboarding"));
}

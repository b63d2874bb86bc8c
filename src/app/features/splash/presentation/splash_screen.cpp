/*
 * Runs the splash. A repeating 16 ms frame timer on the container's clock turns elapsed time into
 * progress for the row. A one-shot timer at the animation's end stops the frames and starts
 * leaving. Leaving runs the update check under a time bound, then routes by its answer if the
 * screen still exists.
 */
#include "features/splash/presentation/splash_screen.h"

#include <chrono>

#include <QVBoxLayout>

#include "core/routes/app_router.h"
#include "core/services/remote_config_service.h"
#include "core/utils/logger.h"
#include "features/splash/presentation/splash_row.h"
#include "state/clock_provider.h"
#include "state/container.h"
#include "state/within_time.h"

namespace {
constexpr std::chrono::milliseconds kFrame(16);
}

namespace splash_detail {

// The check's answer into `status`; it never fails.
QCoro::Task<> check(std::shared_ptr<RemoteConfigService> service, std::shared_ptr<AppUpdateStatus> status) {
    // On any std::exception, status keeps the value it was made with, which leave sets to
    // notRequired.
    try {
        *status = co_await service->checkUpdateRequired();
    } catch (const std::exception &error) {
        Logger::e(QStringLiteral("The update check failed: ") + QString::fromUtf8(error.what()));
    }
}

} // namespace splash_detail

SplashScreen::SplashScreen(state::Container &container, QWidget *parent)
    : QWidget(parent), m_container(container), m_clock(container.read(state::clockProvider)) {
    setAutoFillBackground(true);
    auto *layout = new QVBoxLayout(this);
    m_row = new SplashRow(this);
    layout->addStretch();
    layout->addWidget(m_row, 0, Qt::AlignCenter);
    layout->addStretch();

    // Progress comes from the clock's time since m_start, not from counting frames, so late frames
    // do not stretch the animation.
    m_start = m_clock->now();
    m_frames = m_clock->start(kFrame, true, [this] { onFrame(); });
    m_end = m_clock->start(std::chrono::milliseconds(kAnimationMs), false, [this] { onCompleted(); });

    // Not awaited: the fetch runs while the animation plays.
    try {
        (void)m_container.read(remoteConfigServiceProvider)->initialize();
    } catch (const std::exception &error) {
        Logger::e(QStringLiteral("The remote configuration could not start: ") + QString::fromUtf8(error.what()));
    }
}

SplashScreen::~SplashScreen() = default;

void SplashScreen::onFrame() {
    const qint64 elapsed = m_start.msecsTo(m_clock->now());
    // For example, 900 ms elapsed gives 0.5; min caps the value at 1 when a frame comes late.
    m_progress = std::min(1.0, double(elapsed) / kAnimationMs);
    m_row->setProgress(m_progress);
}

void SplashScreen::onCompleted() {
    // Stops the frames, then pins progress to exactly 1 whatever the last frame computed.
    m_frames.cancel();
    m_progress = 1.0;
    m_row->setProgress(m_progress);
    std::shared_ptr<RemoteConfigService> service;
    try {
        service = m_container.read(remoteConfigServiceProvider);
    } catch (const std::exception &error) {
        Logger::e(QStringLiteral("No update check: ") + QString::fromUtf8(error.what()));
    }
    // leave is static and gets a QPointer and copies instead of this, so it can outlive the
    // screen. A null service skips the check.
    leave(this, std::move(service), m_clock);
}

QCoro::Task<> SplashScreen::leave(QPointer<SplashScreen> self, std::shared_ptr<RemoteConfigService> service,
                                  std::shared_ptr<state::Clock> clock) {
    // Shared with the check, which may end after this has gone on.
    auto answer = std::make_shared<AppUpdateStatus>(AppUpdateStatus::notRequired);
    if (service) {
        QCoro::Task<> checking = splash_detail::check(std::move(service), answer);
        QCoro::Task<bool> waiting =
            state::finishedWithin(clock, std::chrono::milliseconds(kUpdateCheckBoundMs), std::move(checking));
        // False means the 5000 ms bound passed first; status is then read as it stands.
        if (!co_await std::move(waiting))
            Logger::e(QStringLiteral("The update check did not answer within %1 ms; going on without it")
                          .arg(kUpdateCheckBoundMs));
    }
    const AppUpdateStatus status = *answer;
    // Gone meanwhile (a go from elsewhere, the app closing): the answer is dropped.
    if (self.isNull()) co_return;
    const std::shared_ptr<AppRouter> router = self->m_container.read(appRouterProvider);
    switch (status) {
    case AppUpdateStatus::notRequired:
        router->go(QStringLiteral("/landing"));
        break;
    case AppUpdateStatus::optionalUpdate:
        router->go(QStringLiteral("/app_update"), false);
        break;
    case AppUpdateStatus::forceUpdate:
        router->go(QStringLiteral("/app_update"), true);
        break;
    }
}

#pragma once

#include <memory>

#include <QCoroTask>
#include <QDateTime>
#include <QPointer>
#include <QWidget>

#include "state/clock.h"

namespace state {
class Container;
}
class RemoteConfigService;
class SplashRow;

// The first page of every start: the logo and the app's name play in over
// 1.8 s on the container's clock while the remote configuration is fetched;
// then the update check decides between "/landing" and "/app_update". The
// check is waited for at most kUpdateCheckBoundMs, whatever the fetch does:
// past that the app goes on to "/landing". An answer that comes after the
// screen has gone is dropped.
class SplashScreen : public QWidget {
    Q_OBJECT

public:
    static constexpr int kAnimationMs = 1800;
    static constexpr int kUpdateCheckBoundMs = 5000;

    explicit SplashScreen(state::Container &container, QWidget *parent = nullptr);
    ~SplashScreen() override;

    // How far the animation is, 0 to 1.
    double progress() const { return m_progress; }
    bool animationCompleted() const { return m_progress >= 1.0; }

private:
    void onFrame();
    void onCompleted();
    static QCoro::Task<> leave(QPointer<SplashScreen> self, std::shared_ptr<RemoteConfigService> service,
                               std::shared_ptr<state::Clock> clock);

    state::Container &m_container;
    std::shared_ptr<state::Clock> m_clock;
    QDateTime m_start;
    double m_progress = 0;
    state::ClockTimer m_frames;
    state::ClockTimer m_end;
    SplashRow *m_row = nullptr;
};

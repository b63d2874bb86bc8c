#pragma once

#include <QWidget>

namespace state {
class Container;
}

// Sends a returning user on to "/main" and a first-time one to
// "/onboarding". The go runs queued, after the screen is built, never inside
// the navigation that made it; a spinner shows meanwhile.
class LandingScreen : public QWidget {
    Q_OBJECT

public:
    explicit LandingScreen(state::Container &container, QWidget *parent = nullptr);

private:
    void leave();

    state::Container &m_container;
};

// The landing spinner, on a phone-sized page.

#include "features/landing/presentation/landing_screen.h"
#include "gallery.h"
#include "screen_host.h"

namespace {

QWidget *landing(state::Container &, const QString &) {
    return new gallery::ScreenHost(false, [](state::Container &c) { return new LandingScreen(c); });
}

const gallery::Registrar landingPage{{QStringLiteral("startup_2_landing"), &landing}};

} // namespace

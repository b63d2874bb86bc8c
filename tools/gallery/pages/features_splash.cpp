// The splash near the end of its animation, on a phone-sized page.

#include "features/splash/presentation/splash_screen.h"
#include "gallery.h"
#include "screen_host.h"

namespace {

QWidget *splash(state::Container &, const QString &) {
    auto *host = new gallery::ScreenHost(false, [](state::Container &c) { return new SplashScreen(c); });
    // Just before the end: everything has played in, the check not begun.
    host->clock->advance(std::chrono::milliseconds(SplashScreen::kAnimationMs - 10));
    return host;
}

const gallery::Registrar splashPage{{QStringLiteral("startup_1_splash"), &splash}};

} // namespace

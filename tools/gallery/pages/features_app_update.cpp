// The update screen, optional and forced, on a phone-sized page.

#include "features/app_update/presentation/app_update_screen.h"
#include "gallery.h"
#include "screen_host.h"

namespace {

// Wraps the screen in a ScreenHost, with false as its first argument. force is captured by value
// and passed to AppUpdateScreen, which is the only difference between the two registered pages.
QWidget *appUpdate(bool force) {
    return new gallery::ScreenHost(false, [force](state::Container &c) { return new AppUpdateScreen(c, force); });
}

const gallery::Registrar updateOptional{{QStringLiteral("startup_4_app_update_optional"),
                                         [](state::Container &, const QString &) { return appUpdate(false); }}};
const gallery::Registrar updateForced{{QStringLiteral("startup_4_app_update_forced"),
                                       [](state::Container &, const QString &) { return appUpdate(true); }}};

} // namespace

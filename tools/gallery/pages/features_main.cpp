// The main screen signed out and signed in, on a phone-sized page.

#include "features/main/presentation/main_screen.h"
#include "gallery.h"
#include "sample_courses.h"
#include "screen_host.h"

namespace {

QWidget *mainScreen(bool signedIn, int tab, const QString &code) {
    return new gallery::ScreenHost(
        signedIn,
        [tab](state::Container &c) {
            auto *screen = new MainScreen(c);
            screen->tapTab(tab);
            return screen;
        },
        {gallery::sampleCourses(code)});
}

const gallery::Registrar mainSignedOut{{QStringLiteral("startup_5_main_signed_out"),
                                        [](state::Container &, const QString &code) { return mainScreen(false, 0, code); }}};
const gallery::Registrar mainSignedIn{{QStringLiteral("startup_5_main_signed_in_profile"),
                                       [](state::Container &, const QString &code) { return mainScreen(true, 4, code); }}};

} // namespace

// The three onboarding pages, on a phone-sized page.

#include "features/onboarding/presentation/onboarding_page_view.h"
#include "features/onboarding/presentation/onboarding_screen.h"
#include "gallery.h"
#include "screen_host.h"

namespace {

// page is zero-based, so the three registrars pass 0, 1 and 2. The jump happens before the screen
// is returned, so the host first shows the screen already on that page.
QWidget *onboarding(int page) {
    return new gallery::ScreenHost(false, [page](state::Container &c) {
        auto *screen = new OnboardingScreen(c);
        screen->pageView()->jumpToPage(page);
        return screen;
    });
}

const gallery::Registrar onboarding1{
    {QStringLiteral("startup_3_onboarding_1"), [](state::Container &, const QString &) { return onboarding(0); }}};
const gallery::Registrar onboarding2{
    {QStringLiteral("startup_3_onboarding_2"), [](state::Container &, const QString &) { return onboarding(1); }}};
const gallery::Registrar onboarding3{
    {QStringLiteral("startup_3_onboarding_3"), [](state::Container &, const QString &) { return onboarding(2); }}};

} // namespace

// The start-up screens and the main screen, each as it looks on a phone-sized
// page: the splash near the end of its animation, the landing spinner, the
// three onboarding pages, the update screen optional and forced, and the
// main screen signed out and signed in.

#include <QDir>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include "core/providers/storage_providers.h"
#include "core/services/deep_link_handler.h"
#include "core/services/fcm_service.h"
#include "core/services/in_memory_secure_store.h"
#include "core/services/remote_config_client.h"
#include "core/services/remote_config_service.h"
#include "features/app_update/presentation/app_update_screen.h"
#include "features/auth/presentation/session_notifier.h"
#include "features/landing/presentation/landing_screen.h"
#include "features/main/presentation/main_screen.h"
#include "features/onboarding/presentation/onboarding_page_view.h"
#include "features/onboarding/presentation/onboarding_screen.h"
#include "features/splash/presentation/splash_screen.h"
#include "gallery.h"
#include "state/clock_provider.h"
#include "state/container.h"

namespace {

constexpr int kPageHeight = 780;

class GallerySession : public SessionNotifier {
public:
    explicit GallerySession(bool signedIn) : m_signedIn(signedIn) {}
    SessionState build() override {
        SessionState state;
        if (m_signedIn) state.authData = AuthData{QStringLiteral("gallery"), User{}};
        return state;
    }

private:
    bool m_signedIn;
};

// A screen with a container of its own: temporary stores, a clock that only
// moves by hand, no push or link service, and a remote configuration that
// can only ask a closed loopback port, so that nothing leaves the machine.
class ScreenHost : public QWidget {
public:
    ScreenHost(bool signedIn, const std::function<QWidget *(state::Container &)> &make) {
        const QString dir = m_dir.path();
        RemoteConfigSettings settings;
        settings.endpoint = QStringLiteral("http://127.0.0.1:9");
        settings.projectId = QStringLiteral("gallery");
        settings.appId = QStringLiteral("gallery");
        settings.cachePath = QDir(dir).filePath(QStringLiteral("remote_config.json"));
        auto client = std::make_shared<RemoteConfigClient>(settings, QStringLiteral("1.0.0"), clock);
        auto remote = std::make_shared<RemoteConfigService>(client, QStringLiteral("1.0.0"));
        m_container = std::make_unique<state::Container>(std::vector<state::Override>{
            preferencesStoreProvider.overrideWithValue(std::shared_ptr<PreferencesStore>(
                PreferencesStore::open(QDir(dir).filePath(QStringLiteral("preferences.json"))))),
            secureStoreProvider.overrideWithValue(std::make_shared<InMemorySecureStore>()),
            state::clockProvider.overrideWithValue(clock),
            remoteConfigServiceProvider.overrideWithValue(remote),
            sessionNotifierProvider.overrideWith([signedIn] { return std::make_unique<GallerySession>(signedIn); }),
            fcmServiceProvider.overrideWith(
                [this](state::Ref) { return std::make_shared<FCMService>(*m_container, nullptr, nullptr); }),
            deepLinkHandlerProvider.overrideWith([](state::Ref) { return std::make_shared<DeepLinkHandler>(nullptr); }),
        });
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        screen = make(*m_container);
        layout->addWidget(screen);
        setMinimumHeight(kPageHeight);
    }
    ~ScreenHost() override {
        // The screen goes before the container it reads.
        delete screen;
    }

    std::shared_ptr<state::FakeClock> clock = std::make_shared<state::FakeClock>();
    QWidget *screen = nullptr;

private:
    QTemporaryDir m_dir;
    std::unique_ptr<state::Container> m_container;
};

QWidget *splash(state::Container &, const QString &) {
    auto *host = new ScreenHost(false, [](state::Container &c) { return new SplashScreen(c); });
    // Just before the end: everything has played in, the check not begun.
    host->clock->advance(std::chrono::milliseconds(SplashScreen::kAnimationMs - 10));
    return host;
}

QWidget *landing(state::Container &, const QString &) {
    return new ScreenHost(false, [](state::Container &c) { return new LandingScreen(c); });
}

QWidget *onboarding(int page) {
    return new ScreenHost(false, [page](state::Container &c) {
        auto *screen = new OnboardingScreen(c);
        screen->pageView()->jumpToPage(page);
        return screen;
    });
}

QWidget *appUpdate(bool force) {
    return new ScreenHost(false, [force](state::Container &c) { return new AppUpdateScreen(c, force); });
}

QWidget *mainScreen(bool signedIn, int tab) {
    return new ScreenHost(signedIn, [tab](state::Container &c) {
        auto *screen = new MainScreen(c);
        screen->tapTab(tab);
        return screen;
    });
}

const gallery::Registrar splashPage{{QStringLiteral("startup_1_splash"), &splash}};
const gallery::Registrar landingPage{{QStringLiteral("startup_2_landing"), &landing}};
const gallery::Registrar onboarding1{
    {QStringLiteral("startup_3_onboarding_1"), [](state::Container &, const QString &) { return onboarding(0); }}};
const gallery::Registrar onboarding2{
    {QStringLiteral("startup_3_onboarding_2"), [](state::Container &, const QString &) { return onboarding(1); }}};
const gallery::Registrar onboarding3{
    {QStringLiteral("startup_3_onboarding_3"), [](state::Container &, const QString &) { return onboarding(2); }}};
const gallery::Registrar updateOptional{{QStringLiteral("startup_4_app_update_optional"),
                                         [](state::Container &, const QString &) { return appUpdate(false); }}};
const gallery::Registrar updateForced{{QStringLiteral("startup_4_app_update_forced"),
                                       [](state::Container &, const QString &) { return appUpdate(true); }}};
const gallery::Registrar mainSignedOut{{QStringLiteral("startup_5_main_signed_out"),
                                        [](state::Container &, const QString &) { return mainScreen(false, 0); }}};
const gallery::Registrar mainSignedIn{{QStringLiteral("startup_5_main_signed_in_profile"),
                                       [](state::Container &, const QString &) { return mainScreen(true, 4); }}};

} // namespace

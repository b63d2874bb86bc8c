/*
 * Gives a single page its own state container and builds the page widget on it. The constructor
 * first lists fixed overrides for stores, clock, remote configuration, session and services, then
 * appends the caller's overrides, then the page language and the real-time picture cache, and only
 * then creates the container. After that it reads the image cache, so picturesLoading can report
 * on it, and calls the factory to build the screen, which it places in the layout.
 */
#include "screen_host.h"

#include "gallery.h"
#include "page_language.h"

#include <QDir>
#include <QVBoxLayout>

#include "core/providers/api_providers.h"
#include "core/providers/storage_providers.h"
#include "core/services/deep_link_handler.h"
#include "core/services/fcm_service.h"
#include "core/services/in_memory_secure_store.h"
#include "core/services/remote_config_client.h"
#include "core/services/remote_config_service.h"
#include "features/auth/presentation/session_notifier.h"
#include "state/clock_provider.h"

namespace gallery {

namespace {

// When signed in, the session starts with a token and a default-constructed User; otherwise it
// starts with an empty state.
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

} // namespace

ScreenHost::ScreenHost(bool signedIn, const std::function<QWidget *(state::Container &)> &make,
                       std::vector<state::Override> more) {
    // m_dir is constructed before the body runs, so the stores' files can live in it. m_container
    // is destroyed before m_dir, so the container is gone before the directory is removed.
    const QString dir = m_dir.path();
    RemoteConfigSettings settings;
    settings.endpoint = QStringLiteral("http://127.0.0.1:9");
    settings.projectId = QStringLiteral("gallery");
    settings.appId = QStringLiteral("gallery");
    settings.cachePath = QDir(dir).filePath(QStringLiteral("remote_config.json"));
    // The client gets the host's FakeClock, the same one given to clockProvider, so remote
    // configuration time moves only when a caller advances it.
    auto client = std::make_shared<RemoteConfigClient>(settings, QStringLiteral("1.0.0"), clock);
    auto remote = std::make_shared<RemoteConfigService>(client, QStringLiteral("1.0.0"));
    // The push-service factory dereferences m_container when it runs; this works only because the
    // provider is built after m_container is assigned below.
    std::vector<state::Override> overrides{
        baseUrlProvider.overrideWithValue(QStringLiteral("http://127.0.0.1:9")),
        preferencesStoreProvider.overrideWithValue(std::shared_ptr<PreferencesStore>(
            PreferencesStore::open(QDir(dir).filePath(QStringLiteral("preferences.json"))))),
        secureStoreProvider.overrideWithValue(std::make_shared<InMemorySecureStore>()),
        state::clockProvider.overrideWithValue(clock),
        remoteConfigServiceProvider.overrideWithValue(remote),
        sessionNotifierProvider.overrideWith([signedIn] { return std::make_unique<GallerySession>(signedIn); }),
        fcmServiceProvider.overrideWith(
            [this](state::Ref) { return std::make_shared<FCMService>(*m_container, nullptr, nullptr); }),
        deepLinkHandlerProvider.overrideWith([](state::Ref) { return std::make_shared<DeepLinkHandler>(nullptr); }),
    };
    // Since the first override of a provider wins, a provider that appears both in the host's list
    // and in `more` keeps the host's value.
    for (state::Override &o : more)
        overrides.push_back(std::move(o));
    // After the page's own: the first override of a provider holds.
    overrides.push_back(pageLanguage(defaultLanguage()));
    overrides.push_back(picturesOnRealTime());
    m_container = std::make_unique<state::Container>(std::move(overrides));
    // Its own, unless `more` gave the gallery's.
    m_images = m_container->read(imageCacheProvider);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The factory receives the container by reference, so the screen must not outlive this host.
    screen = make(*m_container);
    layout->addWidget(screen);
    setMinimumHeight(kPhonePageHeight);
}

// Members are destroyed before QWidget's destructor deletes child widgets, so without this line
// the screen would be deleted only after m_container was already gone.
ScreenHost::~ScreenHost() {
    // The screen goes before the container it reads.
    delete screen;
}

} // namespace gallery

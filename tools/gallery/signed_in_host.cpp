/*
 * Sets up a signed-in area of the app: its own container with temporary stores, a fixed session
 * for a sample learner and the page's language, plus a Navigator on the given routes. The image
 * cache is taken from the gallery's container, so pictures loaded here go through the same cache
 * as the rest of the gallery.
 */
#include "signed_in_host.h"

#include "gallery.h"
#include "page_language.h"

#include <QDir>
#include <QVBoxLayout>

#include "core/providers/storage_providers.h"
#include "core/routes/navigator.h"
#include "core/services/in_memory_secure_store.h"
#include "core/widgets/image_cache.h"
#include "features/auth/presentation/session_notifier.h"
#include "sample_images.h"
#include "state/clock_provider.h"

namespace gallery {

namespace {

// Only the code "ar" gives the Arabic name; every other code gives the Latin one. Building the
// avatar URL starts the image server if it is not already running.
AuthData sampleUser(const QString &code) {
    User user;
    user.id = 7;
    user.name = code == QLatin1String("ar") ? QStringLiteral("منى عادل") : QStringLiteral("Mona Adel");
    user.email = QStringLiteral("mona.adel@example.com");
    user.phoneKey = QStringLiteral("+20");
    user.phone = QStringLiteral("1001234567");
    user.image = sampleImageUrl(QStringLiteral("avatar_2.png"));
    return AuthData{QStringLiteral("gallery"), user};
}

} // namespace

SignedInHost::SignedInHost(state::Container &gallery, const QString &code, std::vector<AppRoute> routes,
                           const QString &initial) {
    const QString dir = m_dir.path();
    // The image cache is read from the gallery's container once, here. This clock is a fresh
    // FakeClock that is not shared with anything else.
    m_container = std::make_unique<state::Container>(std::vector<state::Override>{
        preferencesStoreProvider.overrideWithValue(std::shared_ptr<PreferencesStore>(
            PreferencesStore::open(QDir(dir).filePath(QStringLiteral("preferences.json"))))),
        secureStoreProvider.overrideWithValue(std::make_shared<InMemorySecureStore>()),
        state::clockProvider.overrideWithValue(std::make_shared<state::FakeClock>()),
        imageCacheProvider.overrideWithValue(gallery.read(imageCacheProvider)),
        sessionNotifierProvider.overrideWith(
            [user = sampleUser(code)] { return std::make_unique<FixedSession>(user); }),
        pageLanguage(code),
    });
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The Navigator is parented to this host and receives the container by reference.
    navigator = new Navigator(*m_container, std::move(routes), initial, this);
    layout->addWidget(navigator);
    setMinimumHeight(kPhonePageHeight);
}

// Without this explicit delete, QWidget's destructor would delete the navigator only after
// m_container had already been destroyed.
SignedInHost::~SignedInHost() {
    // The pages go before the container they read.
    delete navigator;
}

} // namespace gallery

// Editing the profile (as opened, and with the photo source sheet up),
// changing the password (with its rules shown) and deleting the account.

#include <QDir>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>

#include "core/providers/storage_providers.h"
#include "core/routes/navigator.h"
#include "core/services/in_memory_secure_store.h"
#include "core/widgets/app_buttons.h"
#include "core/widgets/app_password_form_field.h"
#include "core/widgets/image_cache.h"
#include "features/auth/presentation/change_password_screen.h"
#include "features/auth/presentation/delete_account_screen.h"
#include "features/auth/presentation/session_notifier.h"
#include "features/profile/presentation/manage_profile_screen.h"
#include "gallery.h"
#include "sample_images.h"
#include "state/clock_provider.h"
#include "state/container.h"

namespace {

constexpr int kPageHeight = 780;

class GallerySession final : public SessionNotifier {
public:
    explicit GallerySession(AuthData authData) : m_authData(std::move(authData)) {}
    SessionState build() override { return SessionState{m_authData}; }

private:
    AuthData m_authData;
};

AuthData sampleUser(const QString &code) {
    User user;
    user.id = 7;
    user.name = code == QLatin1String("ar") ? QStringLiteral("منى عادل") : QStringLiteral("Mona Adel");
    user.email = QStringLiteral("mona.adel@example.com");
    user.phoneKey = QStringLiteral("+20");
    user.phone = QStringLiteral("1001234567");
    user.image = gallery::sampleImageUrl(QStringLiteral("avatar_2.png"));
    return AuthData{QStringLiteral("gallery"), user};
}

// One navigator on a container of its own: a signed-in session, in-memory
// stores, the gallery's image cache. Nothing is sent from here.
class EditingHost final : public QWidget {
public:
    EditingHost(state::Container &gallery, const QString &code, const QString &initial) {
        const QString dir = m_dir.path();
        m_container = std::make_unique<state::Container>(std::vector<state::Override>{
            preferencesStoreProvider.overrideWithValue(std::shared_ptr<PreferencesStore>(
                PreferencesStore::open(QDir(dir).filePath(QStringLiteral("preferences.json"))))),
            secureStoreProvider.overrideWithValue(std::make_shared<InMemorySecureStore>()),
            state::clockProvider.overrideWithValue(std::make_shared<state::FakeClock>()),
            imageCacheProvider.overrideWithValue(gallery.read(imageCacheProvider)),
            sessionNotifierProvider.overrideWith(
                [user = sampleUser(code)] { return std::make_unique<GallerySession>(user); }),
        });
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        std::vector<AppRoute> routes{
            {QStringLiteral("/manage_profile"), QStringLiteral("/manage_profile"),
             [](state::Container &c, const RouteRequest &) -> QWidget * { return new ManageProfileScreen(c); }},
            {QStringLiteral("/change_password"), QStringLiteral("/change_password"),
             [](state::Container &c, const RouteRequest &) -> QWidget * { return new ChangePasswordScreen(c); }},
            {QStringLiteral("/delete_account"), QStringLiteral("/delete_account"),
             [](state::Container &c, const RouteRequest &) -> QWidget * { return new DeleteAccountScreen(c); }},
        };
        navigator = new Navigator(*m_container, std::move(routes), initial, this);
        layout->addWidget(navigator);
        setMinimumHeight(kPageHeight);
    }
    ~EditingHost() override {
        // The pages go before the container they read.
        delete navigator;
    }

    Navigator *navigator = nullptr;

private:
    QTemporaryDir m_dir;
    std::unique_ptr<state::Container> m_container;
};

QWidget *manageProfile(state::Container &c, const QString &code) {
    return new EditingHost(c, code, QStringLiteral("/manage_profile"));
}

QWidget *photoSheet(state::Container &c, const QString &code) {
    auto *host = new EditingHost(c, code, QStringLiteral("/manage_profile"));
    if (auto *screen = qobject_cast<ManageProfileScreen *>(host->navigator->currentPage()))
        screen->changePhotoButton()->click();
    host->navigator->finishTransitions();
    return host;
}

QWidget *changePassword(state::Container &c, const QString &code) {
    auto *host = new EditingHost(c, code, QStringLiteral("/change_password"));
    if (auto *screen = qobject_cast<ChangePasswordScreen *>(host->navigator->currentPage())) {
        screen->currentPasswordField()->setText(QStringLiteral("old-secret"));
        screen->newPasswordField()->setText(QStringLiteral("new-secret"));
        screen->confirmationField()->setText(QStringLiteral("new-secrit"));
        // The rules as a press of "Save Changes" shows them, once the page
        // has its language; nothing is sent.
        QTimer::singleShot(0, screen, [screen] { screen->confirmationField()->validate(); });
    }
    return host;
}

QWidget *deleteAccount(state::Container &c, const QString &code) {
    return new EditingHost(c, code, QStringLiteral("/delete_account"));
}

const gallery::Registrar managePage{{QStringLiteral("profile_editing_1_manage_profile"), &manageProfile}};
const gallery::Registrar sheetPage{{QStringLiteral("profile_editing_2_photo_sheet"), &photoSheet}};
const gallery::Registrar passwordPage{{QStringLiteral("profile_editing_3_change_password"), &changePassword}};
const gallery::Registrar deletePage{{QStringLiteral("profile_editing_4_delete_account"), &deleteAccount}};

} // namespace

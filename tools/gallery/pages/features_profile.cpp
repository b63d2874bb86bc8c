// What features/profile shows: the profile tab, its logout dialog, the about
// page, and editing the profile.

#include <QDir>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include "core/api/error_handler.h"
#include "core/api/http_exception.h"
#include "core/providers/storage_providers.h"
#include "core/routes/navigator.h"
#include "core/services/in_memory_secure_store.h"
#include "core/widgets/app_buttons.h"
#include "core/widgets/image_cache.h"
#include "features/auth/presentation/session_notifier.h"
#include "features/global_config/presentation/providers/global_config_notifier.h"
#include "features/localization/presentation/localization_notifier.h"
#include "features/profile/presentation/about_us_screen.h"
#include "features/profile/presentation/downloads_notifier.h"
#include "features/profile/presentation/downloads_screen.h"
#include "features/profile/presentation/manage_profile_screen.h"
#include "features/profile/presentation/profile_screen.h"
#include "fixed_site_settings.h"
#include "gallery.h"
#include "sample_images.h"
#include "screen_host.h"
#include "signed_in_host.h"
#include "state/clock_provider.h"
#include "state/container.h"

namespace {

// The profile tab signed in as a learner and as a user of an external
// platform, its logout dialog, and the about page.
namespace profile_tab {

// build returns the page's language code exactly as given.
class GalleryLanguage final : public LocalizationNotifier {
public:
    explicit GalleryLanguage(QString code) : m_code(std::move(code)) {}
    QString build() override { return m_code; }

private:
    QString m_code;
};

// Only the phone and the about text are set; every other field keeps its default.
GlobalConfigResponse sampleSettings(const QString &aboutUs) {
    GlobalConfigResponse response;
    response.data.phone = QStringLiteral("+201000000000");
    response.data.aboutUs = aboutUs;
    return response;
}

// Id 7 is fixed. An external user also gets an InstructorInfo (id 3), and its code is copied into
// studentInstructorCode so the two fields match.
AuthData sampleUser(const QString &code, bool external) {
    User user;
    user.id = 7;
    const bool ar = code == QLatin1String("ar");
    user.name = ar ? QStringLiteral("منى عادل") : QStringLiteral("Mona Adel");
    user.email = QStringLiteral("mona.adel@example.com");
    user.image = gallery::sampleImageUrl(QStringLiteral("avatar_2.png"));
    if (external) {
        InstructorInfo info;
        info.id = 3;
        info.name = ar ? QStringLiteral("أكاديمية الأفق") : QStringLiteral("Horizon Academy");
        info.instructorCode = QStringLiteral("HZN-204");
        user.instructorInfo = info;
        user.studentInstructorCode = info.instructorCode;
    }
    // The token is a fixed QStringLiteral; the user carries all that the pages show.
    return AuthData{QStringLiteral("gallery"), user};
}

// The about page's HTML body, with headings, a list and emphasis. Code "ar" gives the Arabic text;
// any other code gives English.
QString sampleAbout(const QString &code) {
    if (code == QLatin1String("ar"))
        return QStringLiteral("<h3>من نحن</h3><p>تقدم نورفيلانتا الدورات الجامعية لكل طالب، أينما يدرس.</p>"
                              "<h3>ما نقدمه</h3><ul><li>محاضرات <b>قصيرة ومركزة</b></li><li>اختبار بعد كل محاضرة</li>"
                              "<li>تنزيل المحاضرات للمشاهدة دون اتصال</li></ul>"
                              "<p><em>تعلّم بالسرعة التي تناسبك.</em></p>");
    return QStringLiteral(
        "<h3>Who we are</h3><p>Norvelanta brings university courses to every student, wherever they study.</p>"
        "<h3>What we offer</h3><ul><li><b>Short, focused</b> lectures</li><li>A quiz after every lecture</li>"
        "<li>Lectures you can download and watch offline</li></ul>"
        "<p><em>Learn at your own pace.</em></p>");
}

// Site settings whose answer was over the body limit.
class TooLargeSiteSettings final : public GlobalConfigNotifier {
public:
    // The error holds an ErrorHandler made from a TooLarge HttpException, not the HttpException
    // itself. That is the same wrapping the offline home uses for a lost connection.
    state::AsyncValue<GlobalConfigResponse> build() override {
        return state::AsyncValue<GlobalConfigResponse>::error(std::make_exception_ptr(ErrorHandler::handle(
            std::make_exception_ptr(HttpException(HttpErrorKind::TooLarge, RequestOptions{})))));
    }

protected:
    void didBuild() override {}
};

// One navigator on a container of its own: the session and site settings
// given (or their answer too large), in-memory stores, the gallery's image
// cache.
class ProfileHost final : public QWidget {
public:
    // Gets a container of its own, not the gallery's, so its session, language and settings stay
    // private to this page. Only the image cache is read from the gallery container and shared.
    ProfileHost(state::Container &gallery, const QString &code, bool external, const QString &initial,
                bool settingsTooLarge = false) {
        // m_dir is built before the body runs, so its path is ready for the preferences file. The
        // file goes away when the host does.
        const QString dir = m_dir.path();
        m_container = std::make_unique<state::Container>(std::vector<state::Override>{
            preferencesStoreProvider.overrideWithValue(std::shared_ptr<PreferencesStore>(
                PreferencesStore::open(QDir(dir).filePath(QStringLiteral("preferences.json"))))),
            secureStoreProvider.overrideWithValue(std::make_shared<InMemorySecureStore>()),
            state::clockProvider.overrideWithValue(std::make_shared<state::FakeClock>()),
            imageCacheProvider.overrideWithValue(gallery.read(imageCacheProvider)),
            sessionNotifierProvider.overrideWith(
                [user = sampleUser(code, external)] { return std::make_unique<gallery::FixedSession>(user); }),
            localizationNotifierProvider.overrideWith([code] { return std::make_unique<GalleryLanguage>(code); }),
            globalConfigNotifierProvider.overrideWith(
                [settings = sampleSettings(sampleAbout(code)), settingsTooLarge]() -> std::unique_ptr<GlobalConfigNotifier> {
                    // Only the about page's too-large variant passes true; every other page gets
                    // the fixed settings.
                    if (settingsTooLarge) return std::make_unique<TooLargeSiteSettings>();
                    return std::make_unique<gallery::FixedSiteSettings>(settings);
                }),
        });
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        std::vector<AppRoute> routes{
            {QStringLiteral("/profile"), QStringLiteral("/profile"),
             [](state::Container &c, const RouteRequest &) -> QWidget * { return new ProfileScreen(c); }},
            {QStringLiteral("/about_us"), QStringLiteral("/about_us"),
             [](state::Container &c, const RouteRequest &) -> QWidget * { return new AboutUsScreen(c); }},
            {QStringLiteral("/downloads"), QStringLiteral("/downloads"),
             [](state::Container &c, const RouteRequest &) -> QWidget * { return new DownloadsScreen(c); }},
        };
        // The initial route picks which of the three pages opens first.
        navigator = new Navigator(*m_container, std::move(routes), initial, this);
        layout->addWidget(navigator);
        setMinimumHeight(gallery::kPhonePageHeight);
    }
    // QWidget's own destructor, which deletes child widgets, runs only after m_container has
    // already been destroyed. That is why the navigator is deleted by hand here.
    ~ProfileHost() override {
        // The pages go before the container they read.
        delete navigator;
    }

    Navigator *navigator = nullptr;

private:
    // Declared before m_container, so members are destroyed in reverse: the container goes first
    // and its directory goes after.
    QTemporaryDir m_dir;
    std::unique_ptr<state::Container> m_container;
};

QWidget *profile(state::Container &c, const QString &code, bool external) {
    return new ProfileHost(c, code, external, QStringLiteral("/profile"));
}

QWidget *logoutDialog(state::Container &c, const QString &code) {
    auto *host = new ProfileHost(c, code, false, QStringLiteral("/profile"));
    // qobject_cast gives null if the current page is not a ProfileScreen, and then no dialog is
    // shown.
    if (auto *screen = qobject_cast<ProfileScreen *>(host->navigator->currentPage()))
        screen->showLogoutConfirmationDialog();
    // Settles any running transition so the page is shown in its final state.
    host->navigator->finishTransitions();
    return host;
}

QWidget *aboutUs(state::Container &c, const QString &code) {
    return new ProfileHost(c, code, false, QStringLiteral("/about_us"));
}

// The downloads row's page, a stand-in until its screen is built.
QWidget *downloads(state::Container &c, const QString &code) {
    // Opens /profile and then pushes /downloads over it; the push's result is not used.
    auto *host = new ProfileHost(c, code, false, QStringLiteral("/profile"));
    (void)host->navigator->push(QStringLiteral("/downloads"));
    host->navigator->finishTransitions();
    return host;
}

const gallery::Registrar learnerPage{
    {QStringLiteral("profile_tab_1_learner"),
     [](state::Container &c, const QString &code) { return profile(c, code, false); }}};
const gallery::Registrar externalPage{
    {QStringLiteral("profile_tab_2_external_platform"),
     [](state::Container &c, const QString &code) { return profile(c, code, true); }}};
const gallery::Registrar logoutPage{{QStringLiteral("profile_tab_3_logout_dialog"), &logoutDialog}};
const gallery::Registrar aboutPage{{QStringLiteral("profile_tab_4_about_us"), &aboutUs}};
const gallery::Registrar aboutTooLargePage{
    {QStringLiteral("profile_tab_4_about_us_answer_too_large"), [](state::Container &c, const QString &code) {
         // The cast makes the lambda return QWidget *, not ProfileHost *. true selects the
         // too-large settings.
         return static_cast<QWidget *>(new ProfileHost(c, code, false, QStringLiteral("/about_us"), true));
     }}};
const gallery::Registrar downloadsPage{{QStringLiteral("profile_tab_5_downloads_stand_in"), &downloads}};

// The downloads grid offline: one cover came before the connection went,
// the other never does and leaves its placeholder. Signed out, so the list
// lives in memory.
QWidget *downloadsGrid(state::Container &gallery, const QString &code) {
    const bool ar = code == QLatin1String("ar");
    return new gallery::ScreenHost(false, [ar](state::Container &c) {
        // The lessons are added to the notifier before DownloadsScreen is built, so the screen
        // finds them when it starts.
        DownloadsNotifier &downloads = c.notifier(downloadsNotifierProvider);
        const auto add = [&](const QString &name, const QString &slug, const QString &cover, qint64 id) {
            DownloadedLesson lesson;
            lesson.lectureId = id;
            // The title is the id followed by a dot, for example 2 gives "2.".
            lesson.title = QStringLiteral("%1.").arg(id);
            lesson.type = QStringLiteral("video");
            (void)downloads.addDownloadedLesson(name, slug, cover, lesson);
        };
        add(ar ? QStringLiteral("هياكل البيانات ١٠١") : QStringLiteral("Data Structures 101"), QStringLiteral("ds"),
            gallery::sampleImageUrl(QStringLiteral("banner.png")), 1);
        // A closed loopback port: the cover that cannot load.
        add(ar ? QStringLiteral("التفاضل والتكامل ١") : QStringLiteral("Calculus I"), QStringLiteral("calc"),
            QStringLiteral("https://127.0.0.1:9/covers/calc.png"), 2);
        // Same name, slug and cover as the call above, so the calc course holds two lessons, ids 2
        // and 3.
        add(ar ? QStringLiteral("التفاضل والتكامل ١") : QStringLiteral("Calculus I"), QStringLiteral("calc"),
            QStringLiteral("https://127.0.0.1:9/covers/calc.png"), 3);
        return new DownloadsScreen(c);
    }, {imageCacheProvider.overrideWithValue(gallery.read(imageCacheProvider))});
}

const gallery::Registrar downloadsGridPage{
    {QStringLiteral("profile_tab_6_downloads_offline_cover"), &downloadsGrid, gallery::Shape::screen,
     {QSize(900, 600), QSize(1920, 1000)}}};

} // namespace profile_tab

// Editing the profile, as opened and with the photo source sheet up.
namespace manage_profile {

// Builds a SignedInHost whose only route is the manage-profile screen, opened at that route.
gallery::SignedInHost *host(state::Container &c, const QString &code) {
    std::vector<AppRoute> routes{
        {QStringLiteral("/manage_profile"), QStringLiteral("/manage_profile"),
         [](state::Container &c, const RouteRequest &) -> QWidget * { return new ManageProfileScreen(c); }},
    };
    return new gallery::SignedInHost(c, code, std::move(routes), QStringLiteral("/manage_profile"));
}

QWidget *manageProfile(state::Container &c, const QString &code) {
    return host(c, code);
}

QWidget *photoSheet(state::Container &c, const QString &code) {
    auto *page = host(c, code);
    // Clicking the change-photo button opens the photo source sheet. If the current page is not a
    // ManageProfileScreen, the cast gives null and nothing is clicked.
    if (auto *screen = qobject_cast<ManageProfileScreen *>(page->navigator->currentPage()))
        screen->changePhotoButton()->click();
    // Settles the sheet's transition before the page is returned.
    page->navigator->finishTransitions();
    return page;
}

const gallery::Registrar managePage{{QStringLiteral("profile_editing_1_manage_profile"), &manageProfile}};
const gallery::Registrar sheetPage{{QStringLiteral("profile_editing_2_photo_sheet"), &photoSheet}};

} // namespace manage_profile

} // namespace

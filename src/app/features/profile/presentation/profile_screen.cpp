/*
 * Builds the profile tab: an optional external-platform banner, the user card, the account and
 * preferences menu rows, and a contact row that exists only once the global config has data. The
 * menu rows are appended to m_rows in a fixed order, and retranslate relabels them by that same
 * order. Two container listeners keep the card and banner gap in step with the session and feed
 * the config into the contact slot; the destructor resets both first. Logout passes through a
 * confirmation dialog, then a LogoutProgress parented to the navigator watches the session's
 * logout state until it ends.
 */
#include "features/profile/presentation/profile_screen.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

#include "core/api/widgets/async_state_widget.h"
#include "core/design_system/app_text_style.h"
#include "core/design_system/app_theme.h"
#include "core/extensions/screen_ref_extension.h"
#include "core/routes/app_router.h"
#include "core/routes/navigator.h"
#include "core/services/url_launcher_service.h"
#include "core/utils/logger.h"
#include "core/widgets/app_app_bar.h"
#include "core/widgets/image_cache.h"
#include "features/auth/presentation/session_notifier.h"
#include "features/global_config/presentation/providers/global_config_notifier.h"
#include "features/localization/presentation/language_drop_down_button.h"
#include "features/profile/presentation/external_platform_info_banner.h"
#include "features/profile/presentation/confirmation_texts.h"
#include "features/profile/presentation/profile_menu_option_item.h"
#include "features/profile/presentation/profile_user_card.h"
#include "generated/l10n/app_localizations.h"
#include "state/container.h"

namespace {

using LabelOf = QString (AppLocalizations::*)() const;

// A menu row: its label and its icon.
struct RowEntry {
    // A pointer to an AppLocalizations getter. It is called in retranslate, so the label follows
    // the current locale.
    LabelOf label;
    const char *icon;
};

constexpr RowEntry kManageProfile{&AppLocalizations::profileScreenSectionManageProfileLabel,
                                  "assets/icons/profile_light.svg"};
constexpr RowEntry kPassword{&AppLocalizations::profileScreenSectionPasswordAndSecurityLabel, "assets/icons/lock.svg"};
constexpr RowEntry kLanguage{&AppLocalizations::profileScreenSectionLanguageLabel, "assets/icons/language_circle.svg"};
constexpr RowEntry kAboutUs{&AppLocalizations::profileScreenSectionAboutUsLabel, "assets/icons/list_filled.svg"};
constexpr RowEntry kDownloads{&AppLocalizations::profileScreenSectionDownloadsLabel,
                              "assets/icons/download_filled.svg"};
constexpr RowEntry kDeleteAccount{&AppLocalizations::profileScreenSectionDeleteAccountLabel,
                                  "assets/icons/delete_forever.svg"};
constexpr RowEntry kLogout{&AppLocalizations::profileScreenSectionLogoutLabel, "assets/icons/tabler_logout.svg"};
constexpr RowEntry kContactUs{&AppLocalizations::profileScreenSectionContactUsLabel, "assets/icons/whatsapp.svg"};

// The gap between menu rows, and also the top margin of the contact row's holder.
constexpr int kRowGap = 24;

// A section heading in the 16 px semibold font, coloured gray700 through its palette.
QLabel *sectionLabel(QWidget *parent) {
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(AppTextStyle::workSans16pxSemibold().font());
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, AppTheme::colors().gray700());
    label->setPalette(palette);
    return label;
}

// The launcher logs what it cannot open; nothing more to show here.
QCoro::Task<> contactUs(QString phone) {
    // Only std::exception is caught and logged; the menu row shows nothing either way.
    try {
        co_await UrlLauncherService::launchWhatsApp(std::move(phone));
    } catch (const std::exception &error) {
        Logger::e(QStringLiteral("WhatsApp could not be opened: ") + QString::fromUtf8(error.what()));
    }
}

// Follows one logout from its start to its outcome: the loading dialog, the
// red snack bar on failure, sign-in on success if the session it ended is
// gone. It lives on the navigator, not on the tab: the tab is deleted when
// the session ends, and whichever of the two reacts first, this one still
// closes the dialog and opens sign-in. It then goes; a later logout started
// elsewhere (after a password change) is not its business.
class LogoutProgress final : public QObject {
public:
    // The navigator is the owner, so this object goes at the latest with the navigator, even if
    // the logout never ends.
    LogoutProgress(state::Container &container, Navigator *navigator, QObject *owner) : QObject(owner) {
        QWidget *feedback = navigator;
        state::Container *c = &container;
        m_feedback = ScreenRefExtension::norvListen(
            feedback, container, sessionNotifierProvider.select([](const SessionState &s) { return s.logoutState; }),
            NorvListenOptions<state::Unit>{
                .handleLoading = true,
                .whenData =
                    [this, c](const state::Unit &) {
                        // Sign-in opens only when the session holds no auth data after the logout.
                        // When auth data is still there, the object just goes.
                        if (!c->read(sessionNotifierProvider).authData)
                            c->read(appRouterProvider)->go(QStringLiteral("/sign_in"));
                        deleteLater();
                    },
            });
        // The second listener catches any move out of loading, failure included, on which whenData
        // does not run. Either path ends in deleteLater.
        m_end = container.listen(
            sessionNotifierProvider.select([](const SessionState &s) { return s.logoutState.isLoading(); }),
            [this](const bool *, const bool &loading) {
                if (!loading) deleteLater();
            });
    }

private:
    state::Subscription m_feedback;
    state::Subscription m_end;
};

} // namespace

// The image cache is held for the screen's life; the card gets a raw pointer into it.
ProfileScreen::ProfileScreen(state::Container &container, QWidget *parent)
    : ScreenFrame(parent), m_container(container), m_images(container.read(imageCacheProvider)) {
    m_title = new QLabel;
    m_title->setTextFormat(Qt::PlainText);
    setAppBar(new AppAppBar(container, m_title, false));

    auto *content = new QWidget;
    QVBoxLayout *body = columnLayout(content);

    m_banner = new ExternalPlatformInfoBanner(container, content);
    m_banner->setObjectName(QStringLiteral("externalPlatformBanner"));
    body->addWidget(m_banner);
    // The gap is a widget, not spacing, so hiding it also removes its 8 px.
    m_bannerGap = new QWidget(content);
    m_bannerGap->setFixedHeight(8);
    body->addWidget(m_bannerGap);

    m_card = new ProfileUserCard(m_images.get(), content);
    m_card->setObjectName(QStringLiteral("userCard"));
    body->addWidget(m_card);
    body->addSpacing(16);

    m_accountLabel = sectionLabel(content);
    m_accountLabel->setObjectName(QStringLiteral("accountLabel"));
    body->addWidget(m_accountLabel);
    body->addSpacing(21);

    // Each row starts with an empty label that retranslate fills. The colour, if given, is used
    // for both the icon and the text. Rows are appended to m_rows in call order, and retranslate
    // depends on that order.
    const auto addRow = [&](const RowEntry &entry, std::function<void()> onTap, QWidget *trailing = nullptr,
                            std::optional<QColor> colour = std::nullopt) {
        auto *row = new ProfileMenuOptionItem(QString(), QString::fromLatin1(entry.icon), trailing, colour, colour,
                                              std::move(onTap), content);
        m_rows.append(row);
        body->addWidget(row);
        return row;
    };

    addRow(kManageProfile, [this] { push(QStringLiteral("/manage_profile")); });
    body->addSpacing(kRowGap);
    addRow(kPassword, [this] { push(QStringLiteral("/change_password")); });
    body->addSpacing(kRowGap);
    // The new language takes effect from the start: the whole stack is
    // replaced by the splash, which builds everything again.
    m_language = new LanguageDropDownButton(
        container, [this] { m_container.read(appRouterProvider)->go(QStringLiteral("/splash")); });
    m_language->setObjectName(QStringLiteral("languageDropDown"));
    // The language row has no tap action; the dropdown at its end takes its own clicks.
    addRow(kLanguage, {}, m_language);

    body->addSpacing(32);
    m_preferencesLabel = sectionLabel(content);
    m_preferencesLabel->setObjectName(QStringLiteral("preferencesLabel"));
    body->addWidget(m_preferencesLabel);
    body->addSpacing(24);

    addRow(kAboutUs, [this] { push(QStringLiteral("/about_us")); });
    body->addSpacing(kRowGap);
    addRow(kDownloads, [this] { push(QStringLiteral("/downloads")); });
    body->addSpacing(kRowGap);
    addRow(
        kDeleteAccount, [this] { push(QStringLiteral("/delete_account")); }, nullptr, AppTheme::colors().error());
    body->addSpacing(kRowGap);
    addRow(kLogout, [this] { showLogoutConfirmationDialog(); });

    // Nothing stands here while the site settings load or when they failed.
    m_contactSlot = new AsyncStateWidget<GlobalConfigResponse>(
        state::AsyncValue<GlobalConfigResponse>::loading(),
        [this](const GlobalConfigResponse &config) { return buildContactRow(config); }, {}, new QWidget, new QWidget,
        content);
    // The slot starts in loading, with empty widgets for loading and error. Only the config
    // listener's setValue builds the contact row.
    m_contactSlot->setObjectName(QStringLiteral("contactSlot"));
    body->addWidget(m_contactSlot);
    body->addStretch(1);
    setBody(content, {.top = 16});

    // Labels are filled before the listeners start.
    retranslate();

    // Reacts only to changes of authData, not to the rest of the session state.
    m_session = container.listen(
        sessionNotifierProvider.select([](const SessionState &s) { return s.authData; }),
        [this](const std::optional<AuthData> *, const std::optional<AuthData> &authData) { applySession(authData); },
        true);
    m_config = container.listen(
        globalConfigNotifierProvider,
        [this](const state::AsyncValue<GlobalConfigResponse> *, const state::AsyncValue<GlobalConfigResponse> &value) {
            m_contactSlot->setValue(value);
        },
        true);
}

// Ends both listens before any member or child widget goes, so a late callback cannot touch the
// card or the contact slot during destruction.
ProfileScreen::~ProfileScreen() {
    m_config.reset();
    m_session.reset();
}

// The fixed rows, plus the contact row only while it is shown.
QList<ProfileMenuOptionItem *> ProfileScreen::menuRows() const {
    QList<ProfileMenuOptionItem *> rows = m_rows;
    if (ProfileMenuOptionItem *contact = contactRow()) rows.append(contact);
    return rows;
}

ProfileMenuOptionItem *ProfileScreen::contactRow() const {
    // The data view stays built (hidden) while loading or failed.
    if (m_contactSlot->currentView() != AsyncView::Data) return nullptr;
    // m_contact is a guarded pointer, so it reads null if the row's holder has been deleted.
    return m_contact.data();
}

QWidget *ProfileScreen::buildContactRow(const GlobalConfigResponse &config) {
    auto *holder = new QWidget;
    auto *column = new QVBoxLayout(holder);
    // The top gap belongs to the holder, so it appears and disappears with the contact row.
    column->setContentsMargins(0, kRowGap, 0, 0);
    column->setSpacing(0);
    const QString phone = config.data.phone;
    // The label is read from the locale here because retranslate may already have run before this
    // row existed. The phone is copied into the tap lambda by value, and the contactUs task is
    // dropped.
    m_contact = new ProfileMenuOptionItem(
        AppLocalizations::of(locale()).profileScreenSectionContactUsLabel(), QString::fromLatin1(kContactUs.icon),
        nullptr, AppTheme::colors().green(), std::nullopt, [phone] { contactUs(phone); }, holder);
    m_contact->setObjectName(QStringLiteral("contactUs"));
    column->addWidget(m_contact);
    return holder;
}

void ProfileScreen::applySession(const std::optional<AuthData> &authData) {
    // The banner shows itself by the same rule; its gap follows it.
    m_bannerGap->setVisible(authData && externalPlatformOf(authData->user) != nullptr);
    // Without a session the card is hidden and keeps the last user it was given.
    m_card->setVisible(authData.has_value());
    if (authData) m_card->setUser(authData->user);
}

void ProfileScreen::retranslate() {
    const AppLocalizations &texts = AppLocalizations::of(locale());
    m_title->setText(texts.profileScreenAppBarTitle());
    m_accountLabel->setText(texts.profileScreenSectionAccountLabel());
    m_preferencesLabel->setText(texts.profileScreenSectionPreferencesLabel());
    // The same seven entries, in the same order as the addRow calls. The contact row is not in
    // m_rows and is relabelled separately below.
    const RowEntry entries[] = {kManageProfile, kPassword, kLanguage, kAboutUs, kDownloads, kDeleteAccount, kLogout};
    for (int i = 0; i < m_rows.size(); ++i)
        m_rows[i]->setLabel((texts.*entries[i].label)());
    if (!m_contact.isNull()) m_contact->setLabel(texts.profileScreenSectionContactUsLabel());
}

void ProfileScreen::changeEvent(QEvent *event) {
    ScreenFrame::changeEvent(event);
    if (event->type() == QEvent::LocaleChange) retranslate();
}

void ProfileScreen::push(const QString &route) {
    (void)m_container.read(appRouterProvider)->push(route);
}

void ProfileScreen::showLogoutConfirmationDialog() {
    // The callback captures the container and a guarded navigator, not this, and it does nothing
    // if the navigator is gone by the time the user confirms.
    state::Container *container = &m_container;
    QPointer<Navigator> navigator = Navigator::of(this);
    ConfirmationDialog::open(this, logoutConfirmationTexts(), AppTheme::primary(), [container, navigator] {
        if (navigator.isNull()) return;
        // Listening before the logout starts, so its loading is seen.
        new LogoutProgress(*container, navigator, navigator);
        (void)container->notifier(sessionNotifierProvider).logout();
    });
}

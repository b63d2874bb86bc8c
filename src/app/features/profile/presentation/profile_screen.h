#pragma once

#include <memory>
#include <optional>

#include <QList>
#include <QPointer>

#include "core/widgets/screen_frame.h"
#include "features/auth/models/auth_data.h"
#include "features/global_config/models/global_config_data.h"
#include "features/profile/presentation/profile_menu_option_item.h"
#include "state/async_value.h"
#include "state/subscription.h"

namespace state {
class Container;
}
template <class T> class AsyncStateWidget;
class ExternalPlatformInfoBanner;
class ImageCache;
class LanguageDropDownButton;
class ProfileUserCard;
class QLabel;

// The profile tab: who is signed in, the external-platform notice and the
// account menu. It follows the session (the card and the notice) and the
// site settings (the contact row shows only while they are loaded). Logout
// is confirmed in a dialog; its progress is followed by a listener that
// outlives this tab, because the main screen deletes the tab as soon as the
// session ends, possibly before the listener has reacted.
class ProfileScreen final : public ScreenFrame {
    Q_OBJECT

public:
    explicit ProfileScreen(state::Container &container, QWidget *parent = nullptr);
    ~ProfileScreen() override;

    void showLogoutConfirmationDialog();

    ExternalPlatformInfoBanner *banner() const { return m_banner; }
    ProfileUserCard *userCard() const { return m_card; }
    LanguageDropDownButton *languageButton() const { return m_language; }
    // The rows shown, in order; the contact row last while it is there.
    QList<ProfileMenuOptionItem *> menuRows() const;
    // The contact row while it is shown, else null.
    ProfileMenuOptionItem *contactRow() const;

protected:
    void changeEvent(QEvent *event) override;

private:
    void applySession(const std::optional<AuthData> &authData);
    QWidget *buildContactRow(const GlobalConfigResponse &config);
    void retranslate();
    void push(const QString &route);

    state::Container &m_container;
    std::shared_ptr<ImageCache> m_images;
    QLabel *m_title = nullptr;
    ExternalPlatformInfoBanner *m_banner = nullptr;
    QWidget *m_bannerGap = nullptr;
    ProfileUserCard *m_card = nullptr;
    QLabel *m_accountLabel = nullptr;
    QLabel *m_preferencesLabel = nullptr;
    LanguageDropDownButton *m_language = nullptr;
    QList<ProfileMenuOptionItem *> m_rows;
    AsyncStateWidget<GlobalConfigResponse> *m_contactSlot = nullptr;
    QPointer<ProfileMenuOptionItem> m_contact;
    state::Subscription m_session;
    state::Subscription m_config;
};

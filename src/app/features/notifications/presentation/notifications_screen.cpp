#include "features/notifications/presentation/notifications_screen.h"

#include <QEvent>
#include <QLabel>

#include "core/api/pagination/widgets/paginated_list_widget.h"
#include "core/routes/app_router.h"
#include "core/services/app_navigation_handler.h"
#include "core/utils/date_formatter.h"
#include "core/widgets/app_app_bar.h"
#include "core/widgets/app_buttons.h"
#include "core/widgets/app_text.h"
#include "features/notifications/presentation/notifications_notifier.h"
#include "features/notifications/presentation/widgets/empty_notifications_view.h"
#include "features/notifications/presentation/widgets/notification_item.h"
#include "generated/l10n/app_localizations.h"
#include "state/container.h"

namespace {

using NotifList = PaginatedListWidget<Notification>;

void notifOpen(state::Container &container, const Notification &notification)
{
    if (!notification.data)
        return;
    nlohmann::ordered_json data = nlohmann::ordered_json::object();
    data["type"] = notificationTypeName(notification.data->type).toStdString();
    data["id"] = notification.id.toStdString();
    data["slug"] = notification.data->slug ? nlohmann::ordered_json(notification.data->slug->toStdString())
                                           : nlohmann::ordered_json(nullptr);
    AppNavigationHandler(container.read(appRouterProvider)).handleNavigationData(data);
}

PaginatedListWidgetBase *notifList(state::Container &container)
{
    state::Container *c = &container;
    NotifList::Options options;
    options.headerBuilder = [](QWidget *) { return QList<QWidget *>{}; };
    options.emptyBuilder = [](const QString &) -> QWidget * { return new EmptyNotificationsView; };
    return new NotifList(
        container, notificationsNotifierProvider,
        [c](QWidget *, const Notification &notification, int, const QString &) -> QWidget * {
            return new NotificationItem(notification, c->read(dateFormatterProvider),
                                        [c, notification] { notifOpen(*c, notification); });
        },
        std::move(options));
}

bool notifHasUnread(const PaginatedState<Notification> &state)
{
    const auto *page = state.data.valueOrNull();
    if (!page)
        return false;
    for (const Notification &n : page->data())
        if (!n.isRead)
            return true;
    return false;
}

} // namespace

NotificationsScreen::NotificationsScreen(state::Container &container, QWidget *parent)
    : ScreenFrame(parent), m_title(appText(AppTextStyle::workSans20pxSemibold(), nullptr, {.wordWrap = false})),
      m_markAll(new AppTextButton(QString(), [c = &container] {
          // Not awaited; no loading dialog.
          (void)c->notifier(notificationsNotifierProvider).markAllAsRead();
      })),
      m_list(notifList(container))
{
    setObjectName(QStringLiteral("notificationsScreen"));
    m_markAll->setObjectName(QStringLiteral("notificationsMarkAllAsRead"));
    // With the bar's own end margin, its text is as far from the window's
    // edge as the screen's content is.
    m_markAll->setPadding(QMargins(8, 0, 8, 0));
    setAppBar(new AppAppBar(container, m_title, true, {m_markAll}));
    m_list->setObjectName(QStringLiteral("notificationsList"));
    setBody(m_list, {.side = 0, .top = 8, .bottom = 0}, Scrolling::None);
    m_state = container.listen(
        notificationsNotifierProvider.select(&notifHasUnread),
        [this](const bool *, const bool &unread) { m_markAll->setEnabled(unread); }, true);
    retranslate();
}

NotificationsScreen::~NotificationsScreen() = default;

void NotificationsScreen::retranslate()
{
    const AppLocalizations &l10n = AppLocalizations::of(locale());
    m_title->setText(l10n.notificationsScreenAppBarTitle());
    m_markAll->setText(l10n.notificationsScreenMarkAllAsReadButtonLabel());
}

void NotificationsScreen::changeEvent(QEvent *event)
{
    ScreenFrame::changeEvent(event);
    if (event->type() == QEvent::LocaleChange)
        retranslate();
}

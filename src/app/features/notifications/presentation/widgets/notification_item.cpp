#include "features/notifications/presentation/widgets/notification_item.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "core/design_system/app_theme.h"
#include "core/utils/date_formatter.h"
#include "core/widgets/app_text.h"
#include "core/widgets/soft_shadow_container.h"
#include "core/widgets/hover_highlight.h"

NotificationItem::NotificationItem(Notification notification, const DateFormatter &formatter,
                                   std::function<void()> onTap, QWidget *parent)
    : TapArea(std::move(onTap), parent), m_notification(std::move(notification))
{
    setObjectName(QStringLiteral("notificationItem"));
    auto *content = new QWidget;
    auto *row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(4);
    // Server text, never read as markup.
    QLabel *title = appText(AppTextStyle::workSans16pxSemibold(), nullptr, {.wordWrap = true});
    title->setObjectName(QStringLiteral("notificationTitle"));
    title->setText(m_notification.title);
    QLabel *body = appText(AppTextStyle::workSans14pxRegular(), nullptr,
                           {.colour = AppTheme::colors().gray700(), .wordWrap = true});
    body->setObjectName(QStringLiteral("notificationBody"));
    body->setText(m_notification.body);
    texts->addWidget(title);
    texts->addWidget(body);
    row->addLayout(texts, 1);
    QLabel *time = appText(AppTextStyle::workSans12pxRegular(), nullptr,
                           {.colour = AppTheme::colors().gray700(), .wordWrap = false});
    time->setObjectName(QStringLiteral("notificationTime"));
    time->setText(formatter.formatToDaysAgo(m_notification.createdAt));
    row->addWidget(time, 0, Qt::AlignTop);
    if (!m_notification.isRead) {
        m_dot = new QWidget;
        m_dot->setObjectName(QStringLiteral("notificationUnreadDot"));
        m_dot->setFixedSize(8, 8);
        m_dot->setStyleSheet(QStringLiteral("background: %1; border-radius: 4px;").arg(AppTheme::colors().error().name()));
        row->addWidget(m_dot, 0, Qt::AlignTop);
    }
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 6, 16, 6);
    auto *card = new SoftShadowContainer(content, QMargins(16, 16, 16, 16));
    layout->addWidget(card);
    // The card lights up, not the room around it.
    if (tappable())
        HoverHighlight::attach(card, {.radius = 0});
}


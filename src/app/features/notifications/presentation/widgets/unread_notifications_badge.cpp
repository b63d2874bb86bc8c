#include "features/notifications/presentation/widgets/unread_notifications_badge.h"

#include <QLabel>

#include "core/design_system/app_theme.h"
#include "core/widgets/app_icon.h"
#include "features/notifications/presentation/unread_notifications_count_provider.h"
#include "state/container.h"

namespace {
constexpr int kBellSize = 28;
constexpr int kBadgeHeight = 16;
} // namespace

UnreadNotificationsBadge::UnreadNotificationsBadge(state::Container &container, QWidget *parent)
    : QWidget(parent), m_badge(new QLabel(this))
{
    setObjectName(QStringLiteral("unreadNotificationsBadge"));
    setFixedSize(kBellSize + 12, kBellSize + 8);
    AppIcon *bell = AppIcon::asset(QStringLiteral("assets/icons/notifications.svg"), kBellSize, std::nullopt, std::nullopt, std::nullopt, this);
    bell->move(4, 6);
    m_badge->setObjectName(QStringLiteral("unreadNotificationsCount"));
    m_badge->setTextFormat(Qt::PlainText);
    m_badge->setAlignment(Qt::AlignCenter);
    m_badge->setStyleSheet(QStringLiteral("background: %1; color: white; border-radius: %2px; padding: 0 4px;"
                                          "font-size: 10px; font-weight: 600;")
                               .arg(AppTheme::colors().error().name())
                               .arg(kBadgeHeight / 2));
    m_badge->hide();
    m_count = container.listen(
        unreadNotificationsCountProvider,
        [this](const state::AsyncValue<qint64> *, const state::AsyncValue<qint64> &next) {
            const qint64 *value = next.valueOrNull();
            apply(value ? *value : 0);
        },
        true);
}

QString UnreadNotificationsBadge::badgeLabel(qint64 count)
{
    return count >= 100 ? QStringLiteral("+99") : QString::number(count);
}

QString UnreadNotificationsBadge::shownLabel() const
{
    return m_badge->isHidden() ? QString() : m_badge->text();
}

void UnreadNotificationsBadge::apply(qint64 count)
{
    const QString before = shownLabel();
    if (count <= 0) {
        m_badge->hide();
    } else {
        m_badge->setText(badgeLabel(count));
        m_badge->adjustSize();
        const int w = qMax(kBadgeHeight, m_badge->sizeHint().width());
        m_badge->setGeometry(width() - w, 0, w, kBadgeHeight);
        m_badge->show();
        m_badge->raise();
    }
    if (shownLabel() != before)
        emit shownLabelChanged();
}

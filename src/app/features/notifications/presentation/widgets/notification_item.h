#pragma once

#include <functional>

#include "core/widgets/tap_area.h"

#include "features/notifications/models/notification.h"

class DateFormatter;
class QLabel;

// One notification as a card: title, body in grey, the time since it came
// and, while unread, a red dot. The whole card is one tap target.
class NotificationItem final : public TapArea {
    Q_OBJECT

public:
    NotificationItem(Notification notification, const DateFormatter &formatter, std::function<void()> onTap,
                     QWidget *parent = nullptr);

    bool showsUnreadDot() const { return m_dot != nullptr; }
    const Notification &notification() const { return m_notification; }

private:
    Notification m_notification;
    QWidget *m_dot = nullptr;
};

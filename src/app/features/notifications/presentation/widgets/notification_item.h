#pragma once

#include <functional>

#include <QWidget>

#include "features/notifications/models/notification.h"

class DateFormatter;
class QLabel;

// One notification as a card: title, body in grey, the time since it came
// and, while unread, a red dot. The whole card is one tap target.
class NotificationItem final : public QWidget {
    Q_OBJECT

public:
    NotificationItem(Notification notification, const DateFormatter &formatter, std::function<void()> onTap,
                     QWidget *parent = nullptr);

    bool showsUnreadDot() const { return m_dot != nullptr; }
    const Notification &notification() const { return m_notification; }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    Notification m_notification;
    std::function<void()> m_onTap;
    QWidget *m_dot = nullptr;
};

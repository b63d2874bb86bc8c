#pragma once

#include <optional>

#include <QDateTime>
#include <QString>

#include <nlohmann/json.hpp>

// What a notification points to; an unrecognised kind reads as `unknown`.
enum class NotificationType { course, assignment, payment, discussion, unknown };

QString notificationTypeName(NotificationType type);

struct NotificationData {
    std::optional<QString> slug;
    NotificationType type = NotificationType::unknown;

    // "type" is required; its "id" is read and dropped.
    static NotificationData fromJson(const nlohmann::ordered_json &json);
    bool operator==(const NotificationData &) const = default;
};

// One in-app notification. A wrong key fails the read, and so its page.
struct Notification {
    QString id;
    QString title;
    QString body;
    bool isRead = false;
    std::optional<NotificationData> data;
    QDateTime createdAt;

    static Notification fromJson(const nlohmann::ordered_json &json);
    Notification copyWithIsRead(bool read) const
    {
        Notification copy = *this;
        copy.isRead = read;
        return copy;
    }
    bool operator==(const Notification &) const = default;
};

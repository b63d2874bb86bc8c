#include "features/notifications/models/notification.h"

#include "core/models/json_read.h"
#include "core/utils/converters.h"

namespace {

struct NotifTypeName {
    NotificationType type;
    const char *name;
};

constexpr NotifTypeName kNotifTypeNames[] = {
    {NotificationType::course, "course"},         {NotificationType::assignment, "assignment"},
    {NotificationType::payment, "payment"},       {NotificationType::discussion, "discussion"},
    {NotificationType::unknown, "unknown"},
};

} // namespace

QString notificationTypeName(NotificationType type)
{
    for (const NotifTypeName &entry : kNotifTypeNames)
        if (entry.type == type)
            return QString::fromLatin1(entry.name);
    return QStringLiteral("unknown");
}

NotificationData NotificationData::fromJson(const nlohmann::ordered_json &json)
{
    const auto &object = jsonread::object(json, "data");
    NotificationData data;
    data.slug = jsonread::optionalString(object, "slug");
    const QString type = jsonread::requiredString(object, "type");
    for (const NotifTypeName &entry : kNotifTypeNames)
        if (type == QLatin1String(entry.name))
            data.type = entry.type;
    (void)jsonread::anyValue(object, "id");
    return data;
}

Notification Notification::fromJson(const nlohmann::ordered_json &json)
{
    const auto &object = jsonread::object(json, "notification");
    Notification n;
    n.id = jsonread::requiredString(object, "id");
    n.title = jsonread::requiredShownText(object, "title");
    n.body = jsonread::requiredShownText(object, "body", jsonread::kParagraphLimit);
    n.isRead = jsonread::requiredBool(object, "is_read");
    if (const auto *data = jsonread::optionalObject(object, "data"))
        n.data = NotificationData::fromJson(*data);
    n.createdAt = DateTimeConverter::fromJson(jsonread::required(object, "created_at"));
    return n;
}

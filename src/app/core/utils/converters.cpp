#include "core/utils/converters.h"

#include <QRegularExpression>

#include "core/models/json_read.h"

QDateTime DateTimeConverter::fromJson(const nlohmann::ordered_json &value)
{
    if (!value.is_string())
        throw JsonReadError("date-time: expected a text");
    QString text = QString::fromStdString(value.get<std::string>()).trimmed();
    // Qt keeps milliseconds; longer fractions (the backend sends
    // microseconds) are cut to three digits first.
    static const QRegularExpression longFraction(QStringLiteral(R"((\.\d{3})\d+)"));
    text.replace(longFraction, QStringLiteral("\\1"));
    QDateTime parsed = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!parsed.isValid()) {
        const QDate day = QDate::fromString(text, Qt::ISODate);
        if (day.isValid() && text.size() == 10)
            parsed = day.startOfDay();
    }
    if (!parsed.isValid())
        throw JsonReadError("date-time: not an ISO 8601 text");
    return parsed.toLocalTime();
}

nlohmann::ordered_json FileConverter::toJson(const QString &filePath) { return filePath.toStdString(); }

nlohmann::ordered_json OptionalFileConverter::toJson(const std::optional<QString> &filePath)
{
    if (!filePath)
        return nullptr;
    return filePath->toStdString();
}

/*
 * Checks two conversions. DateTimeConverter::fromJson turns ISO-style date text into a QDateTime
 * in local time. The file converters write a path as a JSON string and std::nullopt as null.
 */
#include <gtest/gtest.h>

#include <QTimeZone>

#include "core/models/json_read.h"
#include "core/utils/converters.h"

using json = nlohmann::ordered_json;

namespace {

TEST(DateTimeConverter, ParsesIsoTextsIntoLocalTime)
{
    // QDateTime equality compares the moment, so this UTC value matches texts with other offsets
    // even though the parsed values are in local time.
    const QDateTime utc(QDate(2024, 1, 15), QTime(10, 30, 0, 123), QTimeZone::utc());
    struct Row {
        const char *text;
        QDateTime expected;
    };
    // Digits past milliseconds are dropped, so .123456 equals .123. A text without an offset is
    // read as local time, and so is a bare date, at midnight.
    const Row rows[] = {
        {"2024-01-15T10:30:00.123Z", utc},
        {"2024-01-15T10:30:00.123456Z", utc},
        {"2024-01-15T12:30:00.123+02:00", utc},
        {"2024-01-15 10:30:00", QDateTime(QDate(2024, 1, 15), QTime(10, 30), Qt::LocalTime)},
        {"2024-01-15", QDateTime(QDate(2024, 1, 15), QTime(0, 0), Qt::LocalTime)},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.text);
        const QDateTime parsed = DateTimeConverter::fromJson(json(row.text));
        EXPECT_EQ(parsed, row.expected);
        EXPECT_EQ(parsed.timeSpec(), Qt::LocalTime);
    }
    // Text that is no date, month 13 day 45, an empty string, a number and null all throw
    // JsonReadError.
    for (const json &bad : {json("yesterday"), json("2024-13-45T00:00:00Z"), json(""), json(5), json(nullptr)})
        EXPECT_THROW(DateTimeConverter::fromJson(bad), JsonReadError) << bad.dump();
}

TEST(FileConverters, WriteThePathOrNull)
{
    EXPECT_EQ(FileConverter::toJson(QStringLiteral("/tmp/a b.png")), json("/tmp/a b.png"));
    EXPECT_EQ(OptionalFileConverter::toJson(QStringLiteral("/tmp/r.jpg")), json("/tmp/r.jpg"));
    EXPECT_TRUE(OptionalFileConverter::toJson(std::nullopt).is_null());
}

} // namespace

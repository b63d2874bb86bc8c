#include <gtest/gtest.h>

#include <QTimeZone>

#include "core/models/json_read.h"
#include "core/utils/app_update_config.h"
#include "core/utils/converters.h"

using json = nlohmann::ordered_json;

namespace {

TEST(DateTimeConverter, ParsesIsoTextsIntoLocalTime)
{
    const QDateTime utc(QDate(2024, 1, 15), QTime(10, 30, 0, 123), QTimeZone::utc());
    struct Row {
        const char *text;
        QDateTime expected;
    };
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
    for (const json &bad : {json("yesterday"), json("2024-13-45T00:00:00Z"), json(""), json(5), json(nullptr)})
        EXPECT_THROW(DateTimeConverter::fromJson(bad), JsonReadError) << bad.dump();
}

TEST(FileConverters, WriteThePathOrNull)
{
    EXPECT_EQ(FileConverter::toJson(QStringLiteral("/tmp/a b.png")), json("/tmp/a b.png"));
    EXPECT_EQ(OptionalFileConverter::toJson(QStringLiteral("/tmp/r.jpg")), json("/tmp/r.jpg"));
    EXPECT_TRUE(OptionalFileConverter::toJson(std::nullopt).is_null());
}

TEST(AppUpdateConfig, ReadsTheRemoteRule)
{
    struct Row {
        const char *body;
        AppUpdateConfig expected;
    };
    const Row rows[] = {
        {R"({})", {"1.0.0", false}},
        {R"({"min_app_version":"2.3.1","force_update":true})", {"2.3.1", true}},
        {R"({"min_app_version":2})", {"2", false}},
        {R"({"min_app_version":1.5,"force_update":null})", {"1.5", false}},
        {R"({"min_app_version":null,"force_update":false})", {"1.0.0", false}},
    };
    for (const Row &row : rows)
        EXPECT_EQ(AppUpdateConfig::fromJson(json::parse(row.body)), row.expected) << row.body;
    for (const char *bad : {R"({"force_update":"yes"})", R"({"force_update":1})", R"([])"})
        EXPECT_THROW(AppUpdateConfig::fromJson(json::parse(bad)), JsonReadError) << bad;
    EXPECT_EQ(AppUpdateConfig{}, (AppUpdateConfig{"1.0.0", false}));
}

TEST(JsonRead, RequiredKeysMustHaveTheirType)
{
    const json o = json::parse(R"({"s":"x","i":7.9,"n":null,"b":true,"big":1e300})");
    EXPECT_EQ(jsonread::requiredString(o, "s"), QStringLiteral("x"));
    EXPECT_EQ(jsonread::requiredInt(o, "i"), 7);  // truncated
    EXPECT_TRUE(jsonread::requiredBool(o, "b"));
    EXPECT_FALSE(jsonread::optionalString(o, "n"));
    EXPECT_FALSE(jsonread::optionalInt(o, "missing"));
    EXPECT_THROW(jsonread::requiredString(o, "n"), JsonReadError);
    EXPECT_THROW(jsonread::requiredString(o, "missing"), JsonReadError);
    EXPECT_THROW(jsonread::requiredString(o, "i"), JsonReadError);
    EXPECT_THROW(jsonread::requiredInt(o, "s"), JsonReadError);
    EXPECT_THROW(jsonread::requiredInt(o, "big"), JsonReadError);
    EXPECT_THROW(jsonread::optionalBool(o, "s"), JsonReadError);
}

} // namespace

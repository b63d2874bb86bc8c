/*
 * Tests the typed readers in jsonread, each of which takes one key from a JSON object. Required
 * readers throw JsonReadError when the key is missing, null or of the wrong type. Optional readers
 * give an empty result for a missing or null key, but still throw on a wrong type. The cases cover
 * scalars, dates with their zone, ordered maps, lists read element by element, objects, raw
 * values, and display texts cut to a length limit.
 */
#include <gtest/gtest.h>

#include <QTimeZone>

#include "core/models/json_read.h"

using json = nlohmann::ordered_json;

namespace {

TEST(JsonRead, RequiredKeysMustHaveTheirType)
{
    const json o = json::parse(R"({"s":"x","i":7.9,"n":null,"b":true,"big":1e300})");
    EXPECT_EQ(jsonread::requiredString(o, "s"), QStringLiteral("x"));
    EXPECT_EQ(jsonread::requiredInt(o, "i"), 7);  // truncated
    EXPECT_TRUE(jsonread::requiredBool(o, "b"));
    // Null counts as absent for an optional reader.
    EXPECT_FALSE(jsonread::optionalString(o, "n"));
    EXPECT_FALSE(jsonread::optionalInt(o, "missing"));
    EXPECT_THROW(jsonread::requiredString(o, "n"), JsonReadError);
    EXPECT_THROW(jsonread::requiredString(o, "missing"), JsonReadError);
    // No conversion between kinds: a number is not read as text, nor text as a number.
    EXPECT_THROW(jsonread::requiredString(o, "i"), JsonReadError);
    EXPECT_THROW(jsonread::requiredInt(o, "s"), JsonReadError);
    // 1e300 is far outside the integer range, so it fails instead of being converted.
    EXPECT_THROW(jsonread::requiredInt(o, "big"), JsonReadError);
    // An optional reader still throws when the key is present with the wrong type.
    EXPECT_THROW(jsonread::optionalBool(o, "s"), JsonReadError);
}

// A text with a zone designator gives UTC (from its offset), one without
// gives local time; a blank may stand for the "T".
TEST(JsonRead, DateTimesKeepTheZoneTheTextGives)
{
    // The one instant every zoned row denotes: 09:30:00.123 UTC.
    const QDateTime utc(QDate(2024, 3, 5), QTime(9, 30, 0, 123), QTimeZone::utc());
    struct Row {
        const char *text;
        QDateTime expected;
        Qt::TimeSpec spec;
    };
    // Offsets are applied, so 11:30 at +02:00 and 04:30 at -05:00 both give 09:30 UTC. Digits past
    // the milliseconds, as in .123456, leave .123.
    const Row rows[] = {
        {"2024-03-05T09:30:00.123Z", utc, Qt::UTC},
        {"2024-03-05T09:30:00.123456Z", utc, Qt::UTC},
        {"2024-03-05 11:30:00.123+02:00", utc, Qt::UTC},
        {"2024-03-05T04:30:00.123-05:00", utc, Qt::UTC},
        {"2024-03-05 09:30:00", QDateTime(QDate(2024, 3, 5), QTime(9, 30), Qt::LocalTime), Qt::LocalTime},
        {"2024-03-05", QDateTime(QDate(2024, 3, 5), QTime(0, 0), Qt::LocalTime), Qt::LocalTime},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.text);
        const QDateTime parsed = jsonread::requiredDateTime(json{{"at", row.text}}, "at");
        EXPECT_EQ(parsed, row.expected);
        EXPECT_EQ(parsed.timeSpec(), row.spec);
    }
    // An impossible date such as 30 February, an empty string and non-string values all fail
    // rather than giving an invalid QDateTime.
    for (const json &bad : {json("yesterday"), json("2024-02-30T10:00:00Z"), json(""), json(20240305), json(true)})
        EXPECT_THROW(jsonread::requiredDateTime(json{{"at", bad}}, "at"), JsonReadError) << bad.dump();
    EXPECT_THROW(jsonread::requiredDateTime(json::object(), "at"), JsonReadError);
    EXPECT_FALSE(jsonread::optionalDateTime(json{{"at", nullptr}}, "at"));
}

TEST(JsonRead, MapsKeepTheReceivedOrderAndListsFailOnOneBadElement)
{
    const json o = json::parse(R"({"q":{"720p":"a","auto":"b","360p":3},"none":null,"text":"x",
                                   "ids":[1,2.9,3],"mixed":[1,"two"],"object":{"k":1},"any":[null]})");
    // The map is a list of pairs in document order, not sorted: 720p stays before auto.
    const auto map = jsonread::optionalOrderedMap(o, "q");
    ASSERT_TRUE(map);
    ASSERT_EQ(map->size(), 3);
    EXPECT_EQ(map->at(0).first, QStringLiteral("720p"));
    EXPECT_EQ(map->at(1).first, QStringLiteral("auto"));
    EXPECT_EQ(map->at(2).second, json(3));  // any value is kept as it came
    EXPECT_FALSE(jsonread::optionalOrderedMap(o, "none"));
    EXPECT_FALSE(jsonread::optionalOrderedMap(o, "missing"));
    // A present value that is not an object fails.
    EXPECT_THROW(jsonread::optionalOrderedMap(o, "text"), JsonReadError);

    // Reads each element as the id field of a one-key object, so requiredInt's rules apply to each
    // element: 2.9 becomes 2.
    const auto readId = [](const json &v) { return jsonread::requiredInt(json{{"id", v}}, "id"); };
    EXPECT_EQ(jsonread::requiredList(o, "ids", readId), (QList<qint64>{1, 2, 3}));
    // One string element fails the whole list; no partial list comes back.
    EXPECT_THROW(jsonread::requiredList(o, "mixed", readId), JsonReadError);
    EXPECT_THROW(jsonread::requiredList(o, "object", readId), JsonReadError);
    EXPECT_THROW(jsonread::requiredList(o, "missing", readId), JsonReadError);
    EXPECT_FALSE(jsonread::optionalList(o, "none", readId));
    EXPECT_THROW(jsonread::optionalList(o, "text", readId), JsonReadError);

    // Null gives nullptr, an object gives a pointer to it, and any other kind, such as an array,
    // throws.
    EXPECT_EQ(jsonread::optionalObject(o, "none"), nullptr);
    EXPECT_NE(jsonread::optionalObject(o, "object"), nullptr);
    EXPECT_THROW(jsonread::optionalObject(o, "ids"), JsonReadError);
    // anyValue accepts any stored kind, null included; only a missing key gives nullptr.
    ASSERT_NE(jsonread::anyValue(o, "any"), nullptr);
    EXPECT_TRUE(jsonread::anyValue(o, "none")->is_null());
    EXPECT_EQ(jsonread::anyValue(o, "missing"), nullptr);
}

// Names and titles are cut as they are read, ten megabytes or not; only a
// text longer than the limit is cut, never inside a character, and a wrong
// type fails as the plain readers fail.
TEST(JsonRead, ShownTextsAreCutAtTheirLimitAsTheyAreRead)
{
    const QString ellipsis(QChar(0x2026));
    const QString arabic = QStringLiteral(u"مقدمة");
    const QString face = QString::fromUcs4(U"\U0001F600");
    // Worked cuts: the five-letter Arabic word repeated, cut at 12, keeps 5 + 5 + 2 letters and
    // then the ellipsis. In the pair case the emoji takes two UTF-16 units, so a cut at 3 would
    // split it; the cut falls back to "ab".
    const struct {
        const char *what;
        QString text;
        qsizetype limit;
        QString read;
    } cases[] = {
        {"short", QStringLiteral("Intro to C"), 300, QStringLiteral("Intro to C")},
        {"at the limit", QString(300, QLatin1Char('a')), 300, QString(300, QLatin1Char('a'))},
        {"one past", QString(301, QLatin1Char('a')), 300, QString(300, QLatin1Char('a')) + ellipsis},
        {"ten megabytes", QString(10 << 20, QLatin1Char('w')), 300, QString(300, QLatin1Char('w')) + ellipsis},
        {"arabic, long", arabic.repeated(100000), 12, arabic.repeated(2) + arabic.left(2) + ellipsis},
        {"a pair at the cut", QStringLiteral("ab") + face.repeated(100000), 3, QStringLiteral("ab") + ellipsis},
        {"a paragraph", QString(6000, QLatin1Char('p')), jsonread::kParagraphLimit,
         QString(jsonread::kParagraphLimit, QLatin1Char('p')) + ellipsis},
    };
    // The required and optional forms by key, and the form for an already picked value, must agree
    // on every case.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const json o = {{"t", c.text.toStdString()}};
        EXPECT_EQ(jsonread::requiredShownText(o, "t", c.limit), c.read);
        EXPECT_EQ(jsonread::optionalShownText(o, "t", c.limit), c.read);
        EXPECT_EQ(jsonread::shownTextOf(o.at("t"), "t", c.limit), c.read);
    }
    // Without a limit the default one applies; null and missing are absent only for the optional
    // form, and a number fails in both.
    const json o = json::parse(R"({"n":null,"i":3})");
    EXPECT_FALSE(jsonread::optionalShownText(o, "n"));
    EXPECT_FALSE(jsonread::optionalShownText(o, "missing"));
    EXPECT_THROW(jsonread::requiredShownText(o, "n"), JsonReadError);
    EXPECT_THROW(jsonread::requiredShownText(o, "i"), JsonReadError);
    EXPECT_THROW(jsonread::optionalShownText(o, "i"), JsonReadError);
}

} // namespace

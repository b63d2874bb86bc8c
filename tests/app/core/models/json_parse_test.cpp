/*
 * Checks jsonparse::parse, which reads exactly one JSON document. It gives an empty optional for
 * malformed text, trailing content, empty input, or containers nested deeper than a limit, which
 * is kMaxDepth unless one is passed. Every readable input must equal what the plain library parse
 * gives.
 */
#include <gtest/gtest.h>

#include "core/models/json_parse.h"
#include "support/hostile_json.h"

using json = nlohmann::ordered_json;
using norvelanta::test::deepArray;
using norvelanta::test::deepObject;

namespace {

TEST(JsonParse, ReadsOneDocumentNestedUpToTheLimit)
{
    struct Case {
        std::string text;
        bool readable;
    };
    // The deepest nesting still allowed; one level more must fail.
    const std::string limit = deepArray(jsonparse::kMaxDepth);
    const Case cases[] = {
        {R"({"message":"m","data":[1,{"a":null}]})", true},
        {"  [true, 2.5, \"x\"]  ", true},
        {"\"text\"", true},
        {"7", true},
        {limit, true},
        {deepObject(jsonparse::kMaxDepth), true},
        {deepArray(jsonparse::kMaxDepth + 1), false},
        {deepObject(jsonparse::kMaxDepth + 1), false},
        // Mixed, the way a hostile answer hides its depth inside a real one.
        {R"({"data":)" + deepArray(20000) + R"(,"message":"m"})", false},
        {R"({"data":)" + deepObject(20000) + "}", false},
        {"", false},
        {"{not json", false},
        {"{} {}", false},
        {"[1, 2", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.substr(0, 60));
        const std::optional<json> parsed = jsonparse::parse(std::string_view(c.text));
        EXPECT_EQ(parsed.has_value(), c.readable);
        if (c.readable) {
            // A successful read equals the plain library result, so the depth check changes
            // nothing in what is read.
            EXPECT_EQ(*parsed, json::parse(c.text));
        }
    }
}

// Each [[]] inside the outer array reaches three open levels, never more, so a limit of 3 passes
// and 2 fails, whether there is one or 100000 of them.
TEST(JsonParse, TheLimitCountsOpenContainersNotTheirNumber)
{
    // Many shallow containers side by side are fine; depth is what counts.
    std::string wide = "[";
    for (int i = 0; i < 100000; ++i)
        wide += i == 0 ? "[[]]" : ",[[]]";
    wide += "]";
    EXPECT_TRUE(jsonparse::parse(std::string_view(wide), 3).has_value());
    EXPECT_FALSE(jsonparse::parse(std::string_view(wide), 2).has_value());

    // The text forms read the same bytes.
    EXPECT_EQ(jsonparse::parse(QByteArray(R"({"a":"ب"})")), json::parse(R"({"a":"ب"})"));
    EXPECT_EQ(jsonparse::parse(QStringLiteral(R"({"a":"ب"})")), json::parse(R"({"a":"ب"})"));
    // 300 levels are over the default limit, in the QString form as well.
    EXPECT_FALSE(jsonparse::parse(QString::fromStdString(deepArray(300))).has_value());
}

} // namespace

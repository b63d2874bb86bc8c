/*
 * Checks Category::fromJson. An absent or null courses_count reads as zero, and real-valued id and
 * count are truncated to integers. Each malformed body (missing or text id, missing name, null
 * image, text count, an array) throws JsonReadError.
 */
#include <gtest/gtest.h>

#include "core/models/json_read.h"
#include "features/categories/models/category.h"

using json = nlohmann::ordered_json;

namespace {

TEST(Category, CountsDefaultToZeroAndNumbersAreTruncated)
{
    struct Row {
        const char *name;
        json body;
        qint64 id;
        qint64 coursesCount;
    };
    const Row rows[] = {
        {"absent count", json::parse(R"({"id":3,"name":"Law","image":"https://c/3.svg"})"), 3, 0},
        {"null count", json::parse(R"({"id":3,"name":"Law","image":"https://c/3.svg","courses_count":null})"), 3, 0},
        {"real numbers", json::parse(R"({"id":3.0,"name":"Law","image":"https://c/3.svg","courses_count":12.0})"), 3, 12},
    };
    for (const Row &row : rows) {
        // Names the row in any failure message, since all rows share these assertions.
        SCOPED_TRACE(row.name);
        const auto category = Category::fromJson(row.body);
        EXPECT_EQ(category->id, row.id);
        EXPECT_EQ(category->name, QStringLiteral("Law"));
        EXPECT_EQ(category->image, QStringLiteral("https://c/3.svg"));
        EXPECT_EQ(category->coursesCount, row.coursesCount);
    }
    // Each bad body is streamed into the failure message so the failing input is visible.
    for (const char *bad : {R"({"name":"Law","image":"i"})", R"({"id":"3","name":"Law","image":"i"})",
                            R"({"id":3,"image":"i"})", R"({"id":3,"name":"Law","image":null})",
                            R"({"id":3,"name":"Law","image":"i","courses_count":"4"})", R"([])"})
        EXPECT_THROW(Category::fromJson(json::parse(bad)), JsonReadError) << bad;
}

} // namespace

/*
 * Checks that University::fromJson reads whole-valued numbers such as 5.0 and 12.0 as 5 and 12,
 * and reads a null courses_count as 0. A missing image, a null id or a numeric name each throw
 * JsonReadError.
 */
#include <gtest/gtest.h>

#include "core/models/json_read.h"
#include "features/universities/models/university.h"

using json = nlohmann::ordered_json;

namespace {

TEST(University, CountsDefaultToZeroAndNumbersAreTruncated)
{
    const auto read = University::fromJson(
        json::parse(R"({"id":5.0,"name":"Cairo University","image":"https://u/5.png","courses_count":12.0})"));
    EXPECT_EQ(read->id, 5);
    EXPECT_EQ(read->name, QStringLiteral("Cairo University"));
    EXPECT_EQ(read->image, QStringLiteral("https://u/5.png"));
    EXPECT_EQ(read->coursesCount, 12);
    EXPECT_EQ(University::fromJson(json::parse(R"({"id":5,"name":"C","image":"i","courses_count":null})"))->coursesCount,
              0);
    for (const char *bad : {R"({"id":5,"name":"C"})", R"({"id":null,"name":"C","image":"i"})",
                            R"({"id":5,"name":7,"image":"i"})"})
        EXPECT_THROW(University::fromJson(json::parse(bad)), JsonReadError) << bad;
}

} // namespace

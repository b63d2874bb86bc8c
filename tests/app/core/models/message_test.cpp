/*
 * Checks that Message and MessageResponse read a required string message, ignoring extra keys, and
 * throw JsonReadError when it is missing, null or a number, or when the body is an array or a
 * string.
 */
#include <gtest/gtest.h>

#include "core/models/json_read.h"
#include "core/models/message.h"

using json = nlohmann::ordered_json;

namespace {

TEST(MessageModels, ReadARequiredTextMessage)
{
    EXPECT_EQ(Message::fromJson(json{{"message", "Added"}}).message, QStringLiteral("Added"));
    EXPECT_EQ(MessageResponse::fromJson(json{{"message", "تم"}, {"extra", 1}}).message, QStringLiteral("تم"));
    for (const char *body : {R"({})", R"({"message":null})", R"({"message":1})", R"([])", R"("message")"}) {
        SCOPED_TRACE(body);
        EXPECT_THROW(Message::fromJson(json::parse(body)), JsonReadError);
        EXPECT_THROW(MessageResponse::fromJson(json::parse(body)), JsonReadError);
    }
}

} // namespace

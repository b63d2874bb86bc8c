#include <gtest/gtest.h>

#include "core/models/json_read.h"

using json = nlohmann::ordered_json;

namespace {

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

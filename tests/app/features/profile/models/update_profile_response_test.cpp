/*
 * Checks that UpdateProfileResponse round-trips through JSON, copies, hashes and compares by
 * value, and prints a readable string. It also checks that UpdateProfileParams writes its name
 * untouched and writes the image key only when a photo is set.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "features/profile/models/update_profile_params.h"
#include "features/profile/models/update_profile_response.h"
#include "support/profile_editing_test_support.h"

using Json = nlohmann::ordered_json;
using profile_editing_test::userJson;

namespace {

TEST(ProfileForm, ResponseValueSemantics) {
    const Json json{{"message", "ok"}, {"data", userJson("A", "https://x/a.png")}};
    const UpdateProfileResponse a = UpdateProfileResponse::fromJson(json);
    EXPECT_EQ(a.toJson(), json);
    UpdateProfileResponse b = a;
    EXPECT_EQ(qHash(a), qHash(b));
    b.data.name = QStringLiteral("B");
    EXPECT_NE(a, b);
    EXPECT_TRUE(a.toString().startsWith(QStringLiteral("UpdateProfileResponse(message: ok, data: User(")));
    const UpdateProfileParams withPhoto{QStringLiteral(" N "), QStringLiteral("/tmp/p.png")};
    EXPECT_EQ(withPhoto.toJson().dump(), R"({"name":" N ","image":"/tmp/p.png"})");
    const UpdateProfileParams noPhoto{QString(), std::nullopt};
    // With no photo the image key is left out. A null QString is written as an empty name.
    EXPECT_EQ(noPhoto.toJson().dump(), R"({"name":""})");
}

} // namespace

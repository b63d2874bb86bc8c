/*
 * Checks that sign-in answers and user records survive being written and read back, and that
 * AuthResponse::fromJson rejects the whole answer with JsonReadError when any required part is
 * absent or has the wrong type. Record shapes come from the shared userJson() and instructorJson()
 * builders.
 */
#include <gtest/gtest.h>

#include <functional>

#include "app/features/auth/auth_test_support.h"
#include "core/models/json_read.h"
#include "features/auth/models/auth_response.h"
#include "features/auth/models/user.h"

using auth_test::Json;
using auth_test::instructorJson;
using auth_test::userJson;

namespace {

TEST(RecordWriting, ReadingWhatWasWrittenGivesTheSameRecord) {
    Json json = userJson();
    json["instructor_info"] = instructorJson();
    json["student_instructor_code"] = "NOUR-3";
    const User user = User::fromJson(json);
    // Both directions are checked: reading what toJson wrote gives an equal User, and toJson
    // reproduces the JSON it was read from, optional keys included.
    EXPECT_EQ(User::fromJson(user.toJson()), user);
    EXPECT_EQ(user.toJson(), json);

    const AuthResponse response{QStringLiteral("Welcome"), AuthData{QStringLiteral("tok"), user}};
    EXPECT_EQ(AuthResponse::fromJson(response.toJson()), response);
    // The serialized text is compared rather than the values, so the written layout of the answer
    // is pinned as well as its content.
    EXPECT_EQ(response.toJson().dump(), Json({{"message", "Welcome"},
                                              {"data", {{"token", "tok"}, {"user", user.toJson()}}}})
                                            .dump());
}

TEST(SignInAnswer, FailsAsAWholeOnAnyMissingPart) {
    const Json good{{"message", "ok"}, {"data", {{"token", "tok"}, {"user", userJson()}}}};
    EXPECT_EQ(AuthResponse::fromJson(good).data.token, "tok");

    // Each breakage edits its own fresh copy of the good answer, so no case sees damage left by an
    // earlier one; the last one shows that a flaw deep inside the user record still fails the
    // outer read.
    std::vector<std::function<void(Json &)>> breakages = {
        [](Json &j) { j.erase("data"); },
        [](Json &j) { j.erase("message"); },
        [](Json &j) { j["data"] = nullptr; },
        [](Json &j) { j["data"].erase("token"); },
        [](Json &j) { j["data"]["token"] = 42; },
        [](Json &j) { j["data"].erase("user"); },
        [](Json &j) { j["data"]["user"].erase("image"); },
    };
    for (std::size_t i = 0; i < breakages.size(); ++i) {
        Json bad = good;
        breakages[i](bad);
        // The streamed index tells which breakage did not throw.
        EXPECT_THROW(AuthResponse::fromJson(bad), JsonReadError) << "case " << i;
    }
}

} // namespace

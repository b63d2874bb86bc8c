/*
 * Checks how User and InstructorInfo are read from and written to JSON, and how externalPlatformOf
 * and toString use them. A parameterized table edits a copy of userJson() for each case and either
 * checks the User that was read or, when the case has no check, expects JsonReadError. Further
 * tests pin the key order and nulls written by toJson, the literal handling of field text in
 * toString, and that read errors name the key but not the value that failed.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

#include "app/features/auth/auth_test_support.h"
#include "core/models/json_read.h"
#include "features/auth/models/user.h"

using auth_test::Json;
using auth_test::instructorJson;
using auth_test::userJson;

namespace {

struct UserCase {
    // Becomes both the generated test name and the printed parameter, so each must be unique and
    // made only of letters, digits and underscores.
    const char *name;
    std::function<void(Json &)> edit;
    std::function<void(const User &)> check;  // null: the read must fail
};

// Lets gtest print a case by its name instead of its raw bytes.
void PrintTo(const UserCase &c, std::ostream *os) { *os << c.name; }

class UserReading : public ::testing::TestWithParam<UserCase> {};

TEST_P(UserReading, ReadsOrFailsAsAWhole) {
    Json json = userJson();
    GetParam().edit(json);
    // An empty check marks a case that must fail as a whole rather than yield a partly read User.
    if (GetParam().check) {
        GetParam().check(User::fromJson(json));
    } else {
        EXPECT_THROW(User::fromJson(json), JsonReadError);
    }
}

// Ids given as reals are truncated toward zero (12.0 to 12, -12.9 to -12), but text, booleans and
// values outside the signed 64-bit range fail: 2 to the 63 sent as unsigned is rejected, while
// INT64_MAX sent as unsigned is kept. Null or absent optional keys give no value, while a wrong
// type in them fails.
INSTANTIATE_TEST_SUITE_P(
    Table, UserReading,
    ::testing::Values(
        UserCase{"IdGivenAsRealIsTruncated", [](Json &j) { j["id"] = 12.0; },
                 [](const User &u) { EXPECT_EQ(u.id, 12); }},
        UserCase{"FractionalIdTruncatesTowardZero", [](Json &j) { j["id"] = -12.9; },
                 [](const User &u) { EXPECT_EQ(u.id, -12); }},
        UserCase{"NullInstructorInfoGivesNone", [](Json &j) { j["instructor_info"] = nullptr; },
                 [](const User &u) { EXPECT_FALSE(u.instructorInfo); }},
        UserCase{"MissingOptionalKeysGiveNone",
                 [](Json &j) {
                     j.erase("instructor_info");
                     j.erase("student_instructor_code");
                 },
                 [](const User &u) {
                     EXPECT_FALSE(u.instructorInfo);
                     EXPECT_FALSE(u.studentInstructorCode);
                 }},
        UserCase{"InstructorInfoIsRead",
                 [](Json &j) {
                     Json info = instructorJson();
                     // A courses count of 4.7 is read as 4, integer ratings of 4 as 4.0, and a
                     // null title gives no title.
                     info["courses_count"] = 4.7;
                     info["ratings"] = 4;
                     info["title"] = nullptr;
                     j["instructor_info"] = info;
                     j["student_instructor_code"] = "NOUR-3";
                 },
                 [](const User &u) {
                     ASSERT_TRUE(u.instructorInfo);
                     // The instructor code comes from instructorJson() itself; this edit sets only
                     // the student code.
                     EXPECT_EQ(u.instructorInfo->instructorCode, "NOUR-3");
                     EXPECT_EQ(u.instructorInfo->coursesCount, 4);
                     EXPECT_EQ(u.instructorInfo->ratings, 4.0);
                     EXPECT_FALSE(u.instructorInfo->title);
                     EXPECT_EQ(u.studentInstructorCode, "NOUR-3");
                 }},
        UserCase{"NonAsciiTextSurvives", [](Json &j) { j["name"] = "سلمى"; },
                 [](const User &u) { EXPECT_EQ(u.name, QStringLiteral("سلمى")); }},
        UserCase{"MissingImageFails", [](Json &j) { j.erase("image"); }, nullptr},
        UserCase{"NullRequiredTextFails", [](Json &j) { j["email"] = nullptr; }, nullptr},
        UserCase{"NumericPhoneFails", [](Json &j) { j["phone"] = 1001234567; }, nullptr},
        UserCase{"TextIdFails", [](Json &j) { j["id"] = "7"; }, nullptr},
        UserCase{"BooleanIdFails", [](Json &j) { j["id"] = true; }, nullptr},
        UserCase{"IdBeyondIntegerRangeFails", [](Json &j) { j["id"] = 1e30; }, nullptr},
        UserCase{"UnsignedIdBeyondIntegerRangeFails", [](Json &j) { j["id"] = std::uint64_t(1) << 63; }, nullptr},
        UserCase{"LargestIntegerIdIsKept", [](Json &j) { j["id"] = std::uint64_t(INT64_MAX); },
                 [](const User &u) { EXPECT_EQ(u.id, INT64_MAX); }},
        UserCase{"NumericOptionalCodeFails", [](Json &j) { j["student_instructor_code"] = 5; }, nullptr},
        UserCase{"InstructorInfoNotAnObjectFails", [](Json &j) { j["instructor_info"] = "NOUR-3"; }, nullptr},
        UserCase{"InstructorInfoWithoutCodeFails",
                 [](Json &j) {
                     Json info = instructorJson();
                     info.erase("instructor_code");
                     j["instructor_info"] = info;
                 },
                 nullptr},
        UserCase{"InstructorInfoWithTextRatingsFails",
                 [](Json &j) {
                     Json info = instructorJson();
                     info["ratings"] = "4.5";
                     j["instructor_info"] = info;
                 },
                 nullptr}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(UserReading, NonObjectFails) {
    // Null, a string, and an array wrapping a valid user are each rejected, since only an object
    // is read.
    for (const Json &json : {Json(nullptr), Json("user"), Json::array({userJson()})})
        EXPECT_THROW(User::fromJson(json), JsonReadError) << json.dump();
}

// Only an instructor with a code makes the session an external platform's.
TEST(UserReading, AnExternalPlatformNeedsItsInstructorsCode) {
    User user;
    // A default User has no instructor info and so no platform.
    EXPECT_EQ(externalPlatformOf(user), nullptr);
    user.instructorInfo = InstructorInfo{};
    user.instructorInfo->name = QStringLiteral("Karim");
    // Instructor info with a name but an empty code still gives no platform.
    EXPECT_EQ(externalPlatformOf(user), nullptr);
    user.instructorInfo->instructorCode = QStringLiteral("PHYS-4821");
    ASSERT_NE(externalPlatformOf(user), nullptr);
    EXPECT_EQ(externalPlatformOf(user)->name, "Karim");
}

TEST(RecordWriting, WritesEveryKeyInOrderWithNulls) {
    const User user = User::fromJson(userJson());
    const Json written = user.toJson();
    std::vector<std::string> keys;
    for (const auto &item : written.items()) keys.push_back(item.key());
    // The written object keeps a fixed key order and writes absent optional values as explicit
    // nulls instead of leaving their keys out.
    EXPECT_EQ(keys, (std::vector<std::string>{"id", "email", "name", "phone_key", "phone", "image",
                                              "student_instructor_code", "instructor_info"}));
    EXPECT_TRUE(written["student_instructor_code"].is_null());
    EXPECT_TRUE(written["instructor_info"].is_null());
    // An id read from JSON is written back as an integer, not as a real.
    EXPECT_TRUE(written["id"].is_number_integer());

    InstructorInfo info = InstructorInfo::fromJson(instructorJson());
    info.title.reset();
    info.coursesCount.reset();
    info.enrollmentsCount.reset();
    info.ratings.reset();
    const Json infoJson = info.toJson();
    // All twelve keys are written even with four optional fields cleared, each of those as null,
    // from "id" first to "instructor_code" last.
    EXPECT_EQ(infoJson.size(), 12u);
    for (const char *key : {"title", "courses_count", "enrollments_count", "ratings"})
        EXPECT_TRUE(infoJson[key].is_null()) << key;
    EXPECT_EQ(infoJson.begin().key(), "id");
    EXPECT_EQ((--infoJson.end()).key(), "instructor_code");
}

TEST(RecordPrinting, FieldTextIsNotReinterpreted) {
    User user = User::fromJson(userJson());
    user.name = QStringLiteral("%1 %2");
    // Text such as "%1 %2" in a field must appear verbatim and quoted in toString.
    EXPECT_TRUE(user.toString().contains(QStringLiteral("name: \"%1 %2\""))) << user.toString().toStdString();
}

TEST(JsonReadErrors, NameTheKeyNotTheValue) {
    Json json = userJson();
    json["phone"] = 5551234;
    try {
        User::fromJson(json);
        FAIL() << "expected a read failure";
    } catch (const JsonReadError &error) {
        const std::string what = error.what();
        EXPECT_NE(what.find("phone"), std::string::npos);
        // The message must mention the key "phone" and must not repeat the number that was given.
        EXPECT_EQ(what.find("5551234"), std::string::npos);
    }
}

} // namespace

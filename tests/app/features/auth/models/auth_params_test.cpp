/*
 * Checks each auth request parameter type's toJson against exact JSON text. Keys must come out in
 * a fixed order. Optional fields are left out in login but written as null in register. Strings
 * such as a padded email or a non-ASCII password pass through unchanged.
 */
#include <gtest/gtest.h>

#include "features/auth/models/auth_params.h"

namespace {

struct WriterCase {
    const char *name;
    // ordered_json keeps insertion order, so the dump() text shows the order in which toJson added
    // keys.
    nlohmann::ordered_json written;
    const char *expected;
};

TEST(AuthParamsTest, WritersGiveTheirKeysInOrderAndLeaveOutOrNullAsDocumented) {
    // A non-ASCII password, expected verbatim in the dump without escaping.
    const QString unicode = QStringLiteral("كلمة");
    const WriterCase cases[] = {
        {"login without push token or code", LoginParams{"a@b.co", "pw", std::nullopt, "dev", std::nullopt}.toJson(),
         R"({"email":"a@b.co","password":"pw","device_id":"dev"})"},
        {"login with both", LoginParams{"a@b.co", "pw", QStringLiteral("fcm"), "dev", QStringLiteral("CODE1")}.toJson(),
         R"({"email":"a@b.co","password":"pw","fcm_token":"fcm","device_id":"dev","instructor_code":"CODE1"})"},
        {"login with a code only", LoginParams{" a@b.co ", unicode, std::nullopt, "dev", QStringLiteral("C")}.toJson(),
         R"({"email":" a@b.co ","password":"كلمة","device_id":"dev","instructor_code":"C"})"},
        {"register without push token",
         RegisterParams{"Ann", "a@b.co", "pw1", "pw2", "+20", "100", std::nullopt, "dev"}.toJson(),
         R"({"name":"Ann","email":"a@b.co","password":"pw1","password_confirmation":"pw2","phone_key":"+20",)"
         R"("phone":"100","fcm_token":null,"device_id":"dev"})"},
        {"register with push token",
         RegisterParams{"Ann", "a@b.co", "pw", "pw", "+20", "100", QStringLiteral("t"), "dev"}.toJson(),
         R"({"name":"Ann","email":"a@b.co","password":"pw","password_confirmation":"pw","phone_key":"+20",)"
         R"("phone":"100","fcm_token":"t","device_id":"dev"})"},
        {"send code", SendOtpParams{"a@b.co"}.toJson(), R"({"email":"a@b.co"})"},
        {"verify code", OtpVerificationParams{"0123", "a@b.co"}.toJson(),
         R"({"verification_code":"0123","email":"a@b.co"})"},
        {"reset", ResetPasswordParams{"n1", "n2", "a@b.co"}.toJson(),
         R"({"password":"n1","password_confirmation":"n2","email":"a@b.co"})"},
        {"change", ChangePasswordParams{"old", "new", "new2"}.toJson(),
         R"({"old_password":"old","new_password":"new","password_confirmation":"new2"})"},
        {"delete", DeleteAccountParams{"pw"}.toJson(), R"({"password":"pw"})"},
    };
    // Comparing dump() text checks key order as well as values, and the case name tags each
    // failure.
    for (const auto &c : cases)
        EXPECT_EQ(c.written.dump(), c.expected) << c.name;
}

} // namespace

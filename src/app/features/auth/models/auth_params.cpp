/*
 * Builds the JSON bodies of the account requests. Each object is ordered_json, so keys go out in
 * the order they are assigned here. A change of order in these functions changes the wire body.
 */
#include "features/auth/models/auth_params.h"

#include "core/models/json_write.h"

using namespace jsonwrite;

Json LoginParams::toJson() const {
    Json json = Json::object();
    json["email"] = text(email);
    json["password"] = text(password);
    // An absent optional key is left out rather than sent as null. For example, a login with
    // neither fcmToken nor instructorCode gives only "email", "password" and "device_id".
    if (fcmToken) json["fcm_token"] = text(*fcmToken);
    json["device_id"] = text(deviceId);
    if (instructorCode) json["instructor_code"] = text(*instructorCode);
    return json;
}

Json RegisterParams::toJson() const {
    Json json = Json::object();
    json["name"] = text(name);
    json["email"] = text(email);
    json["password"] = text(password);
    json["password_confirmation"] = text(passwordConfirmation);
    json["phone_key"] = text(phoneKey);
    json["phone"] = text(phone);
    // Unlike the login body, registration always sends this key. Without a token, textOrNull
    // writes it as null.
    json["fcm_token"] = textOrNull(fcmToken);
    json["device_id"] = text(deviceId);
    return json;
}

Json SendOtpParams::toJson() const {
    Json json = Json::object();
    json["email"] = text(email);
    return json;
}

Json OtpVerificationParams::toJson() const {
    Json json = Json::object();
    json["verification_code"] = text(verificationCode);
    json["email"] = text(email);
    return json;
}

// The email comes last here, after both passwords, unlike the other bodies.
Json ResetPasswordParams::toJson() const {
    Json json = Json::object();
    json["password"] = text(password);
    json["password_confirmation"] = text(passwordConfirmation);
    json["email"] = text(email);
    return json;
}

Json ChangePasswordParams::toJson() const {
    Json json = Json::object();
    json["old_password"] = text(oldPassword);
    json["new_password"] = text(newPassword);
    json["password_confirmation"] = text(passwordConfirmation);
    return json;
}

Json DeleteAccountParams::toJson() const {
    Json json = Json::object();
    json["password"] = text(password);
    return json;
}

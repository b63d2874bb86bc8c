/*
 * Reads, writes, prints and hashes the profile update answer. fromJson and toJson use the same two
 * keys, message and data, and hand the user to User.
 */
#include "features/profile/models/update_profile_response.h"

#include <QDebug>
#include <QHash>

#include "core/models/json_read.h"

UpdateProfileResponse UpdateProfileResponse::fromJson(const nlohmann::ordered_json &json) {
    // The result is not used: the call only checks the shape, so an answer that is not an object
    // throws before any key is read.
    jsonread::object(json, "response");
    UpdateProfileResponse response;
    response.message = jsonread::requiredShownText(json, "message", jsonread::kParagraphLimit);
    response.data = User::fromJson(jsonread::object(jsonread::required(json, "data"), "data"));
    return response;
}

nlohmann::ordered_json UpdateProfileResponse::toJson() const {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["message"] = message.toStdString();
    json["data"] = data.toJson();
    return json;
}

QString UpdateProfileResponse::toString() const {
    return QStringLiteral("UpdateProfileResponse(message: ") + message + QStringLiteral(", data: ") + data.toString() +
           QLatin1Char(')');
}

size_t qHash(const UpdateProfileResponse &response, size_t seed) {
    // Equal values have equal JSON, so hashing it matches operator==.
    return qHashMulti(seed, response.message, QString::fromStdString(response.data.toJson().dump()));
}

QDebug operator<<(QDebug debug, const UpdateProfileResponse &response) {
    QDebugStateSaver saver(debug);
    debug.noquote().nospace() << response.toString();
    return debug;
}

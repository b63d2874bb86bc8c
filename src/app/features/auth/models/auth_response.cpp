/*
 * Reads and writes the answer of the sign-in request. fromJson checks "message" with
 * requiredShownText against jsonread::kParagraphLimit, then parses "data" through
 * AuthData::fromJson. A failure in either throws before any AuthResponse is returned.
 */
#include "features/auth/models/auth_response.h"

#include <QDebug>

#include "core/models/json_read.h"
#include "core/models/json_write.h"

using namespace jsonwrite;
using namespace jsonread;

AuthResponse AuthResponse::fromJson(const Json &json) {
    object(json, "response");
    AuthResponse response;
    response.message = requiredShownText(json, "message", jsonread::kParagraphLimit);
    response.data = AuthData::fromJson(required(json, "data"));
    return response;
}

Json AuthResponse::toJson() const {
    Json json = Json::object();
    json["message"] = text(message);
    json["data"] = data.toJson();
    return json;
}

// The message is shown as is, but the data part relies on AuthData::toString, which masks the
// token.
QString AuthResponse::toString() const {
    return QStringLiteral("AuthResponse(message: \"") + message + QStringLiteral("\", data: ") + data.toString() +
           QLatin1Char(')');
}

QDebug operator<<(QDebug debug, const AuthResponse &response) {
    QDebugStateSaver saver(debug);
    debug.noquote().nospace() << response.toString();
    return debug;
}

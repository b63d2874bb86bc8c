/*
 * Converts the session between JSON and its in-memory form, and prints it with the token hidden.
 * fromJson reads "token" and the nested "user", and toJson writes them back in that order. The
 * QDebug operator goes through toString, so log output never carries the token.
 */
#include "features/auth/models/auth_data.h"

#include <QDebug>

#include "core/models/json_read.h"
#include "core/models/json_write.h"

using namespace jsonwrite;
using namespace jsonread;

AuthData AuthData::fromJson(const Json &json) {
    object(json, "data");
    AuthData authData;
    authData.token = requiredString(json, "token");
    authData.user = User::fromJson(required(json, "user"));
    return authData;
}

Json AuthData::toJson() const {
    Json json = Json::object();
    json["token"] = text(token);
    json["user"] = user.toJson();
    return json;
}

QString AuthData::toString() const {
    return QStringLiteral("AuthData(token: <hidden>, user: ") + user.toString() + QLatin1Char(')');
}

// QDebugStateSaver puts back the stream's quoting and spacing once this returns, so the noquote
// and nospace below affect only this one value.
QDebug operator<<(QDebug debug, const AuthData &authData) {
    QDebugStateSaver saver(debug);
    debug.noquote().nospace() << authData.toString();
    return debug;
}

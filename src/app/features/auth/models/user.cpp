/*
 * Reads, writes and prints the signed-in user and the instructor info attached to it. Each
 * fromJson first requires the value to be an object, then fills the fields through the jsonread
 * helpers, which throw on a bad required key. Each toJson writes every field under the key it is
 * read from, with empty optionals written as null. The toString methods spell out the fields in
 * declaration order and back the QDebug operators. externalPlatformOf decides from the instructor
 * info whether the user belongs to an external platform.
 */
#include "features/auth/models/user.h"

#include <QDebug>

#include "core/models/json_read.h"
#include "core/models/json_write.h"

using namespace jsonwrite;
using namespace jsonread;

namespace {

// Used by toString to set text fields apart from numbers and from the bare word null.
QString quoted(const QString &text) { return QLatin1Char('"') + text + QLatin1Char('"'); }

QString quotedOrNull(const std::optional<QString> &text) {
    return text ? quoted(*text) : QStringLiteral("null");
}

// Serves both qint64 and double fields, since QString::number has overloads for each. For example,
// a rating of 4.5 prints as 4.5, and an empty value prints as null.
template <class T>
QString numberOrNull(const std::optional<T> &value) {
    return value ? QString::number(*value) : QStringLiteral("null");
}

} // namespace

// The first key that fails to read throws out of here, so no half-filled InstructorInfo is
// returned.
InstructorInfo InstructorInfo::fromJson(const Json &json) {
    object(json, "instructor_info");
    InstructorInfo info;
    info.id = requiredInt(json, "id");
    // Title, the two counts and the ratings go through the optional readers and may stay empty;
    // every other field is required.
    info.title = optionalShownText(json, "title");
    info.email = requiredShownText(json, "email");
    info.name = requiredShownText(json, "name");
    info.phoneKey = requiredString(json, "phone_key");
    info.phone = requiredShownText(json, "phone");
    info.fullPhone = requiredShownText(json, "full_phone");
    info.image = requiredString(json, "image");
    info.coursesCount = optionalInt(json, "courses_count");
    info.enrollmentsCount = optionalInt(json, "enrollments_count");
    info.ratings = optionalDouble(json, "ratings");
    info.instructorCode = requiredShownText(json, "instructor_code");
    return info;
}

// Keys are written in the same order fromJson reads them, and ordered_json keeps that order in the
// output.
Json InstructorInfo::toJson() const {
    Json json = Json::object();
    json["id"] = id;
    json["title"] = textOrNull(title);
    json["email"] = text(email);
    json["name"] = text(name);
    json["phone_key"] = text(phoneKey);
    json["phone"] = text(phone);
    json["full_phone"] = text(fullPhone);
    json["image"] = text(image);
    // Empty counts and ratings are written as null rather than left out, so all twelve keys always
    // appear.
    json["courses_count"] = valueOrNull(coursesCount);
    json["enrollments_count"] = valueOrNull(enrollmentsCount);
    json["ratings"] = valueOrNull(ratings);
    json["instructor_code"] = text(instructorCode);
    return json;
}

QString InstructorInfo::toString() const {
    return QStringLiteral("InstructorInfo(id: ") + QString::number(id) + QStringLiteral(", title: ") +
           quotedOrNull(title) + QStringLiteral(", email: ") + quoted(email) + QStringLiteral(", name: ") +
           quoted(name) + QStringLiteral(", phoneKey: ") + quoted(phoneKey) + QStringLiteral(", phone: ") +
           quoted(phone) + QStringLiteral(", fullPhone: ") + quoted(fullPhone) + QStringLiteral(", image: ") +
           quoted(image) + QStringLiteral(", coursesCount: ") + numberOrNull(coursesCount) +
           QStringLiteral(", enrollmentsCount: ") + numberOrNull(enrollmentsCount) + QStringLiteral(", ratings: ") +
           numberOrNull(ratings) + QStringLiteral(", instructorCode: ") + quoted(instructorCode) +
           QLatin1Char(')');
}

// Reads the same way as InstructorInfo: the object check comes first, then required and optional
// fields, and the first failure throws.
User User::fromJson(const Json &json) {
    object(json, "user");
    User user;
    user.id = requiredInt(json, "id");
    user.email = requiredShownText(json, "email");
    user.name = requiredShownText(json, "name");
    user.phoneKey = requiredString(json, "phone_key");
    user.phone = requiredShownText(json, "phone");
    user.image = requiredString(json, "image");
    user.studentInstructorCode = optionalShownText(json, "student_instructor_code");
    // A missing key and an explicit null both leave instructorInfo empty. Any other value is
    // handed to InstructorInfo::fromJson, whose object check throws, and that fails the whole User
    // read.
    if (const auto info = json.find("instructor_info"); info != json.end() && !info->is_null())
        user.instructorInfo = InstructorInfo::fromJson(*info);
    return user;
}

Json User::toJson() const {
    Json json = Json::object();
    json["id"] = id;
    json["email"] = text(email);
    json["name"] = text(name);
    json["phone_key"] = text(phoneKey);
    json["phone"] = text(phone);
    json["image"] = text(image);
    json["student_instructor_code"] = textOrNull(studentInstructorCode);
    // The instructor is nested as a whole object under one key, or null when there is none.
    json["instructor_info"] = instructorInfo ? instructorInfo->toJson() : Json(nullptr);
    return json;
}

// The instructor info is printed inline through its own toString, so the whole user fits on one
// line.
QString User::toString() const {
    return QStringLiteral("User(id: ") + QString::number(id) + QStringLiteral(", email: ") + quoted(email) +
           QStringLiteral(", name: ") + quoted(name) + QStringLiteral(", phoneKey: ") + quoted(phoneKey) +
           QStringLiteral(", phone: ") + quoted(phone) + QStringLiteral(", image: ") + quoted(image) +
           QStringLiteral(", studentInstructorCode: ") + quotedOrNull(studentInstructorCode) +
           QStringLiteral(", instructorInfo: ") +
           (instructorInfo ? instructorInfo->toString() : QStringLiteral("null")) + QLatin1Char(')');
}

QDebug operator<<(QDebug debug, const InstructorInfo &info) {
    QDebugStateSaver saver(debug);
    debug.noquote().nospace() << info.toString();
    return debug;
}

// An attached instructor whose code is empty counts as none, so both cases return null. The
// pointer aims into the user's own optional, so it stays valid only while that user lives and its
// instructorInfo is not reassigned.
const InstructorInfo *externalPlatformOf(const User &user) {
    if (!user.instructorInfo || user.instructorInfo->instructorCode.isEmpty()) return nullptr;
    return &*user.instructorInfo;
}

QDebug operator<<(QDebug debug, const User &user) {
    QDebugStateSaver saver(debug);
    debug.noquote().nospace() << user.toString();
    return debug;
}

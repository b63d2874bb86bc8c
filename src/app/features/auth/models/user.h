#pragma once

#include <optional>

#include <QString>
#include <nlohmann/json.hpp>

class QDebug;

// The external platform's instructor a user signed in with a platform code
// is attached to.
struct InstructorInfo {
    qint64 id = 0;
    std::optional<QString> title;
    QString email;
    QString name;
    QString phoneKey;
    QString phone;
    QString fullPhone;
    QString image;
    std::optional<qint64> coursesCount;
    std::optional<qint64> enrollmentsCount;
    std::optional<double> ratings;
    QString instructorCode;

    // Throws JsonReadError.
    static InstructorInfo fromJson(const nlohmann::ordered_json &json);
    // All twelve keys, absent values as null.
    nlohmann::ordered_json toJson() const;
    QString toString() const;

    bool operator==(const InstructorInfo &) const = default;
};

// The signed-in user.
struct User {
    qint64 id = 0;
    QString email;
    QString name;
    QString phoneKey;
    QString phone;
    QString image;
    std::optional<QString> studentInstructorCode;
    std::optional<InstructorInfo> instructorInfo;

    // Throws JsonReadError.
    static User fromJson(const nlohmann::ordered_json &json);
    // All eight keys, absent values as null.
    nlohmann::ordered_json toJson() const;
    QString toString() const;

    bool operator==(const User &) const = default;
};

// The instructor of the external platform the user signed in with, code
// and all; null for a user of the app itself.
const InstructorInfo *externalPlatformOf(const User &user);

QDebug operator<<(QDebug debug, const InstructorInfo &info);
QDebug operator<<(QDebug debug, const User &user);

#pragma once

#include <optional>

#include <QString>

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

    bool operator==(const User &) const = default;
};

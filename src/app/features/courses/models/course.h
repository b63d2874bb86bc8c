#pragma once

#include <memory>
#include <optional>

#include <QDateTime>
#include <QString>

#include <nlohmann/json.hpp>

#include "core/models/json_read.h"

// The state of a learner's enrolment; a text the client does not know reads
// as unknown.
enum class EnrollmentStatus { pending, confirmed, refunding, refunded, expired, cancelled, unknown };

// The state of the payment behind an enrolment; as above.
enum class PaymentStatus { pending, paid, failed, expired, refunded, unknown };

// The teacher of a course, as a course carries it.
struct Instructor {
    QString name;
    QString image;  // address of the photo
    std::optional<double> ratings;

    static Instructor fromJson(const nlohmann::ordered_json &json);
};

// One course, as every list, the details, the checkout and the downloads see
// it. Built only by fromJson; immutable and without equality, it is passed as
// std::shared_ptr<const Course>, so a reload with equal content still counts
// as a change.
struct Course {
    QString cover;
    QString slug;
    QString name;
    qint64 enrollmentsCount = 0;
    Instructor instructor;
    QString shortDescription;
    QString whatLearn;  // HTML
    QString language;
    QDateTime updatedAt;  // in the zone the text gives: UTC with a designator, else local
    bool isFree = false;
    double price = 0;
    std::optional<double> insteadOfPrice;
    double rating = 0;
    bool isFavorite = false;
    std::optional<QString> duration;
    std::optional<qint64> lecturesCount;
    std::optional<qint64> reviewsCount;
    bool isEnrolled = false;
    std::optional<QString> videoCover;
    std::optional<EnrollmentStatus> enrolledStatus;
    std::optional<PaymentStatus> paymentStatus;
    // Quality label to the introduction video's address, in received order.
    std::optional<jsonread::OrderedMap> qualities;
    double progress = 0;  // percent

    // An introduction video whose address is not empty.
    bool hasVideo() const;

    // Strict: a missing or mistyped required key, a bad date-time or a nested
    // record that fails makes the whole course fail with JsonReadError.
    static std::shared_ptr<const Course> fromJson(const nlohmann::ordered_json &json);
};

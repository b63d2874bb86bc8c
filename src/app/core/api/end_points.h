#pragma once

#include <stdexcept>

#include <QString>

// Thrown for a slug or id that cannot stand as one path segment.
class InvalidPathSegment : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// The backend's parameterised REST paths. A slug is percent-encoded as one
// path segment ("." and ".." are refused), so no slug can reach another
// path; ids are written in decimal.
class EndPoints {
public:
    EndPoints() = delete;

    static QString courseWatchTime(const QString &slug);
    static QString layoutData(qint64 sectionId);
    static QString courseDiscussions(const QString &slug);
    static QString courseDiscussionReplies(qint64 discussionId);
    static QString courseReviews(const QString &slug);
    static QString assignmentQuestions(qint64 assignmentId);
    static QString courseGetPrice(const QString &slug);
    // The one path with its own query; the slug is encoded as a query value.
    static QString paymentMethods(const QString &paymentSlug);
    static QString courseShow(const QString &slug);
    static QString toggleLectureCompletion(qint64 lectureId);
    static QString assignmentAnswers(qint64 assignmentId);
    static QString educationStage(qint64 collegeId);
    static QString courseAddReview(const QString &slug);
    static QString courseSections(const QString &slug);

    // One path segment: percent-encoded, "." and ".." refused.
    static QString pathSegment(const QString &value);
};

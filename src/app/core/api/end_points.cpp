/*
 * Builds the backend's REST paths as plain strings for the consumer to put after its base URL.
 * Every slug goes through pathSegment, so it can fill exactly one segment, and every id goes
 * through id and is written in decimal. The single query-carrying path encodes its value with the
 * same query encoder that the consumer uses for its query parameters.
 */
#include "core/api/end_points.h"

#include <QUrl>

#include "core/api/query_encoding.h"

QString EndPoints::pathSegment(const QString &value)
{
    // toPercentEncoding leaves dots as they are, so these two values would survive as dot segments
    // that URL resolution folds into a parent path. An empty value is not refused and leaves the
    // path ending in "/".
    if (value == QStringLiteral(".") || value == QStringLiteral(".."))
        throw InvalidPathSegment("a path segment may not be \".\" or \"..\"");
    // Encodes the UTF-8 bytes, and "/" is encoded too: "intro/1 é" becomes "intro%2F1%20%C3%A9",
    // so the Latin-1 read only ever sees ASCII.
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

namespace {
// Decimal with no padding: 42 gives "42", and a negative id keeps its "-".
QString id(qint64 value) { return QString::number(value); }
} // namespace

QString EndPoints::courseWatchTime(const QString &slug)
{
    // The slug sits between two fixed segments, so "a/b" gives "/api/v1/courses/a%2Fb/watch-time".
    return QStringLiteral("/api/v1/courses/") + pathSegment(slug) + QStringLiteral("/watch-time");
}
QString EndPoints::layoutData(qint64 sectionId) { return QStringLiteral("/api/v1/home/section-data/") + id(sectionId); }
QString EndPoints::courseDiscussions(const QString &slug)
{
    return QStringLiteral("/api/v1/courses/discussions/") + pathSegment(slug);
}
QString EndPoints::courseDiscussionReplies(qint64 discussionId)
{
    return QStringLiteral("/api/v1/courses/discussions/replies/") + id(discussionId);
}
QString EndPoints::courseReviews(const QString &slug) { return QStringLiteral("/api/v1/courses/reviews/") + pathSegment(slug); }
QString EndPoints::assignmentQuestions(qint64 assignmentId)
{
    return QStringLiteral("/api/v1/courses/assignment/questions/") + id(assignmentId);
}
QString EndPoints::courseGetPrice(const QString &slug)
{
    return QStringLiteral("/api/v1/courses/get-price/") + pathSegment(slug);
}
QString EndPoints::paymentMethods(const QString &paymentSlug)
{
    // Because the path already holds a "?", the consumer's buildUrl joins any further query
    // parameters with "&".
    return QStringLiteral("/api/v1/payment/checkout/payment-methods?payment_slug=")
        + QString::fromLatin1(encodeQueryValue(paymentSlug));
}
QString EndPoints::courseShow(const QString &slug) { return QStringLiteral("/api/v1/courses/show/") + pathSegment(slug); }
QString EndPoints::toggleLectureCompletion(qint64 lectureId)
{
    // The id sits between two fixed segments: 7 gives
    // "/api/v1/courses/lectures/7/toggle-completion".
    return QStringLiteral("/api/v1/courses/lectures/") + id(lectureId) + QStringLiteral("/toggle-completion");
}
QString EndPoints::assignmentAnswers(qint64 assignmentId)
{
    return QStringLiteral("/api/v1/courses/assignment/answers/") + id(assignmentId);
}
QString EndPoints::educationStage(qint64 collegeId)
{
    return QStringLiteral("/api/v1/colleges/education-stage/") + id(collegeId);
}
QString EndPoints::courseAddReview(const QString &slug)
{
    return QStringLiteral("/api/v1/courses/add/review/") + pathSegment(slug);
}
QString EndPoints::courseSections(const QString &slug)
{
    return QStringLiteral("/api/v1/courses/sections/") + pathSegment(slug);
}

/*
 * Checks the `EndPoints` path builders against literal expected strings. Each builder puts its id
 * or slug into a fixed API path. Slugs are percent-encoded into exactly one path segment, "." and
 * ".." slugs throw `InvalidPathSegment`, and the payment slug is encoded as a query value instead.
 * The tests are table-driven, with `SCOPED_TRACE` naming the row that fails.
 */
#include <gtest/gtest.h>

#include "core/api/end_points.h"

namespace {

TEST(EndPoints, BuildersGiveTheirPaths)
{
    const QString slug = QStringLiteral("intro-to-c");
    // Each row pairs a built path with its expected literal; the ids include 0, a negative, and
    // 9007199254740993, which is 2^53 + 1 and so cannot be held by a double: the exact digits show
    // the id is printed as an integer.
    const std::pair<QString, const char *> rows[] = {
        {EndPoints::courseWatchTime(slug), "/api/v1/courses/intro-to-c/watch-time"},
        {EndPoints::layoutData(7), "/api/v1/home/section-data/7"},
        {EndPoints::courseDiscussions(slug), "/api/v1/courses/discussions/intro-to-c"},
        {EndPoints::courseDiscussionReplies(15), "/api/v1/courses/discussions/replies/15"},
        {EndPoints::courseReviews(slug), "/api/v1/courses/reviews/intro-to-c"},
        {EndPoints::assignmentQuestions(3), "/api/v1/courses/assignment/questions/3"},
        {EndPoints::courseGetPrice(slug), "/api/v1/courses/get-price/intro-to-c"},
        {EndPoints::paymentMethods(QStringLiteral("manual_transfer")),
         "/api/v1/payment/checkout/payment-methods?payment_slug=manual_transfer"},
        {EndPoints::courseShow(slug), "/api/v1/courses/show/intro-to-c"},
        {EndPoints::toggleLectureCompletion(42), "/api/v1/courses/lectures/42/toggle-completion"},
        {EndPoints::assignmentAnswers(9), "/api/v1/courses/assignment/answers/9"},
        {EndPoints::educationStage(12), "/api/v1/colleges/education-stage/12"},
        {EndPoints::courseAddReview(slug), "/api/v1/courses/add/review/intro-to-c"},
        {EndPoints::courseSections(slug), "/api/v1/courses/sections/intro-to-c"},
        {EndPoints::layoutData(0), "/api/v1/home/section-data/0"},
        {EndPoints::layoutData(-3), "/api/v1/home/section-data/-3"},
        {EndPoints::layoutData(9007199254740993LL), "/api/v1/home/section-data/9007199254740993"},
    };
    // Structured binding over each pair; the expected text is Latin-1, which suffices because
    // every expected path is ASCII.
    for (const auto &[built, expected] : rows)
        EXPECT_EQ(built, QString::fromLatin1(expected));
}

TEST(EndPoints, SlugsAreOnePercentEncodedSegment)
{
    struct Row {
        QString slug;
        const char *segment;
    };
    // Unreserved characters (letters, digits, ".", "_", "~", "-") stay as they are. Every other
    // byte of the UTF-8 form is encoded, including "/", "?", "#", ";" and "\", so a slug cannot
    // add segments, a query or a fragment. "%" itself becomes "%25", so "%2e%2e" arrives as
    // "%252e%252e" and cannot decode to a dot segment.
    const Row rows[] = {
        {QStringLiteral("a.b_c~d-1"), "a.b_c~d-1"},
        {QStringLiteral("مقدمة"), "%D9%85%D9%82%D8%AF%D9%85%D8%A9"},
        {QStringLiteral("a b"), "a%20b"},
        {QStringLiteral("../../profile/delete-account"), "..%2F..%2Fprofile%2Fdelete-account"},
        {QStringLiteral("x?admin=1#f"), "x%3Fadmin%3D1%23f"},
        {QStringLiteral("50%+off"), "50%25%2Boff"},
        {QStringLiteral("%2e%2e"), "%252e%252e"},
        {QStringLiteral("a\\b;c"), "a%5Cb%3Bc"},
        {QStringLiteral("..."), "..."},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.slug.toStdString());
        EXPECT_EQ(EndPoints::courseShow(row.slug), QStringLiteral("/api/v1/courses/show/") + QLatin1String(row.segment));
        // The same encoding holds when the slug sits mid-path, followed by a fixed suffix.
        EXPECT_EQ(EndPoints::courseWatchTime(row.slug),
                  QStringLiteral("/api/v1/courses/") + QLatin1String(row.segment) + QStringLiteral("/watch-time"));
    }
}

TEST(EndPoints, DotSegmentsAreRefused)
{
    // Only the exact segments "." and ".." are refused ("..." in the table above passes); every
    // slug-taking builder is checked.
    for (const QString &slug : {QStringLiteral("."), QStringLiteral("..")}) {
        EXPECT_THROW(EndPoints::courseShow(slug), InvalidPathSegment);
        EXPECT_THROW(EndPoints::courseWatchTime(slug), InvalidPathSegment);
        EXPECT_THROW(EndPoints::courseReviews(slug), InvalidPathSegment);
        EXPECT_THROW(EndPoints::courseDiscussions(slug), InvalidPathSegment);
        EXPECT_THROW(EndPoints::courseGetPrice(slug), InvalidPathSegment);
        EXPECT_THROW(EndPoints::courseAddReview(slug), InvalidPathSegment);
        EXPECT_THROW(EndPoints::courseSections(slug), InvalidPathSegment);
    }
}

TEST(EndPoints, PaymentSlugIsEncodedAsAQueryValue)
{
    // In a query value "+", "&" and "=" are encoded, so the slug can neither start another
    // parameter nor be read as a space; space is "%20", and "é" is its UTF-8 bytes C3 A9.
    EXPECT_EQ(EndPoints::paymentMethods(QStringLiteral("a+b&c=d é")),
              QStringLiteral("/api/v1/payment/checkout/payment-methods?payment_slug=a%2Bb%26c%3Dd%20%C3%A9"));
    // ".." is accepted here because a query value is not a path segment.
    EXPECT_EQ(EndPoints::paymentMethods(QStringLiteral("..")),
              QStringLiteral("/api/v1/payment/checkout/payment-methods?payment_slug=.."));
}

} // namespace

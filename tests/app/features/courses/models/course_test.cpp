/*
 * Checks Course::fromJson against the full body from course_test::courseJson and against single
 * edits of it. The first test reads every kept field into its type, including a UTC update time,
 * optional price and counts, and qualities in the order received. The second test is a table: each
 * row edits a fresh body through edited() and then either runs its check on the course that was
 * read or, with no check, expects JsonReadError. In this way defaults, number truncation, status
 * mapping, date zones and each required or typed key are covered one row at a time.
 */
#include <gtest/gtest.h>

#include <functional>

#include <QTimeZone>

#include "core/models/json_read.h"
#include "features/courses/models/course.h"
#include "support/course_test_support.h"

using course_test::json;

namespace {

using Edit = std::function<void(json &)>;

// Returns the default course body after one in-place edit, so every row starts from the same valid
// course.
json edited(const Edit &edit)
{
    json body = course_test::courseJson();
    edit(body);
    return body;
}

TEST(Course, ReadsEveryKeptFieldInItsType)
{
    const auto course = Course::fromJson(course_test::courseJson("intro-c", "Intro to C", "Ada"));
    EXPECT_EQ(course->cover, QStringLiteral("https://cdn.example/covers/intro-c.png"));
    EXPECT_EQ(course->slug, QStringLiteral("intro-c"));
    EXPECT_EQ(course->name, QStringLiteral("Intro to C"));
    EXPECT_EQ(course->enrollmentsCount, 120);
    EXPECT_EQ(course->instructor.name, QStringLiteral("Ada"));
    EXPECT_EQ(course->instructor.image, QStringLiteral("https://cdn.example/people/3.png"));
    EXPECT_EQ(course->instructor.ratings, 4.5);
    EXPECT_EQ(course->shortDescription, QStringLiteral("Pointers without fear"));
    EXPECT_EQ(course->whatLearn, QStringLiteral("<p>Memory, pointers and the standard library.</p>"));
    EXPECT_EQ(course->language, QStringLiteral("English"));
    EXPECT_EQ(course->updatedAt, QDateTime(QDate(2024, 3, 5), QTime(9, 30), QTimeZone::utc()));
    EXPECT_EQ(course->updatedAt.timeSpec(), Qt::UTC);
    EXPECT_FALSE(course->isFree);
    EXPECT_DOUBLE_EQ(course->price, 300.0);
    EXPECT_EQ(course->insteadOfPrice, 400.0);
    EXPECT_DOUBLE_EQ(course->rating, 4.5);
    EXPECT_FALSE(course->isFavorite);
    EXPECT_EQ(course->duration, QStringLiteral("6h 30m"));
    EXPECT_EQ(course->lecturesCount, 12);
    EXPECT_EQ(course->reviewsCount, 3);
    EXPECT_FALSE(course->isEnrolled);
    EXPECT_EQ(course->videoCover, QStringLiteral("https://cdn.example/videos/intro.mp4"));
    // hasVideo() is true here because video_cover is a non-empty text; the table shows it false
    // when the key is absent or empty.
    EXPECT_TRUE(course->hasVideo());
    EXPECT_EQ(course->enrolledStatus, std::nullopt);
    EXPECT_EQ(course->paymentStatus, std::nullopt);
    ASSERT_TRUE(course->qualities);
    ASSERT_EQ(course->qualities->size(), 2);
    // In received order, not sorted.
    EXPECT_EQ(course->qualities->at(0).first, QStringLiteral("720p"));
    EXPECT_EQ(course->qualities->at(1).first, QStringLiteral("360p"));
    EXPECT_DOUBLE_EQ(course->progress, 0.0);
}

// Snippets of the course reader: what each reads as, or that it fails.
TEST(Course, SnippetsReadOrFailAsAWhole)
{
    struct Row {
        const char *name;
        Edit edit;
        std::function<void(const Course &)> check;  // empty: the reader fails
    };
    const Row rows[] = {
        {"defaults when absent",
         [](json &c) {
             // Removing these keys must not fail: the flags default to false, the numbers to zero,
             // and the optional values to absent.
             for (const char *key : {"is_free", "rating", "enrollments_count", "is_enrolled", "progress",
                                     "instead_of_price", "duration", "lectures_count", "reviews_count",
                                     "video_cover", "qualities", "category", "sub_category", "universities"})
                 c.erase(key);
         },
         [](const Course &c) {
             EXPECT_FALSE(c.isFree);
             EXPECT_DOUBLE_EQ(c.rating, 0);
             EXPECT_EQ(c.enrollmentsCount, 0);
             EXPECT_FALSE(c.isEnrolled);
             EXPECT_DOUBLE_EQ(c.progress, 0);
             EXPECT_FALSE(c.insteadOfPrice || c.duration || c.lecturesCount || c.reviewsCount || c.qualities);
             EXPECT_FALSE(c.hasVideo());
         }},
        {"ints truncated, reals kept",
         [](json &c) {
             // 12.7 becomes 12 in an integer count, while the integers 100 and 45 read into double
             // fields unchanged.
             c["enrollments_count"] = 12.7;
             c["price"] = 100;
             c["progress"] = 45;
         },
         [](const Course &c) {
             EXPECT_EQ(c.enrollmentsCount, 12);
             EXPECT_DOUBLE_EQ(c.price, 100.0);
             EXPECT_DOUBLE_EQ(c.progress, 45.0);
         }},
        {"statuses: known, unknown text, null",
         [](json &c) {
             c["is_enrolled"] = true;
             // "on_hold" is no known enrollment text, so it reads as EnrollmentStatus::unknown
             // instead of failing, while "paid" maps to PaymentStatus::paid.
             c["enrolled_status"] = "on_hold";
             c["payment_status"] = "paid";
         },
         [](const Course &c) {
             EXPECT_EQ(c.enrolledStatus, EnrollmentStatus::unknown);
             EXPECT_EQ(c.paymentStatus, PaymentStatus::paid);
         }},
        {"status texts match exactly", [](json &c) { c["enrolled_status"] = "Confirmed"; },
         [](const Course &c) { EXPECT_EQ(c.enrolledStatus, EnrollmentStatus::unknown); }},
        {"empty video cover", [](json &c) { c["video_cover"] = ""; },
         [](const Course &c) { EXPECT_FALSE(c.hasVideo()); }},
        {"null category and universities",
         [](json &c) {
             c["category"] = nullptr;
             c["universities"] = nullptr;
         },
         [](const Course &c) { EXPECT_EQ(c.slug, QStringLiteral("intro-c")); }},
        {"instructor phone of any kind",
         [](json &c) {
             c["instructor"]["phone_key"] = nullptr;
             c["instructor"]["phone"] = json::array();
             c["instructor"].erase("ratings");
         },
         [](const Course &c) { EXPECT_EQ(c.instructor.ratings, std::nullopt); }},
        {"updated_at without a zone is local", [](json &c) { c["updated_at"] = "2024-03-05 09:30:00"; },
         [](const Course &c) {
             // Without an offset the text is taken as local wall time, so the value is 09:30
             // local.
             EXPECT_EQ(c.updatedAt, QDateTime(QDate(2024, 3, 5), QTime(9, 30), Qt::LocalTime));
             EXPECT_EQ(c.updatedAt.timeSpec(), Qt::LocalTime);
         }},
        {"updated_at with an offset is UTC", [](json &c) { c["updated_at"] = "2024-03-05T11:30:00+02:00"; },
         [](const Course &c) {
             // 11:30 at +02:00 is 09:30 UTC, and the stored value is converted to UTC rather than
             // kept at the sent offset.
             EXPECT_EQ(c.updatedAt, QDateTime(QDate(2024, 3, 5), QTime(9, 30), QTimeZone::utc()));
             EXPECT_EQ(c.updatedAt.timeSpec(), Qt::UTC);
         }},
        {"no is_favorite", [](json &c) { c.erase("is_favorite"); }, {}},
        {"null level", [](json &c) { c["level"] = nullptr; }, {}},
        {"no id", [](json &c) { c.erase("id"); }, {}},
        {"text price", [](json &c) { c["price"] = "300"; }, {}},
        {"bad created_at", [](json &c) { c["created_at"] = "last week"; }, {}},
        {"no updated_at", [](json &c) { c.erase("updated_at"); }, {}},
        {"a count past the integer range", [](json &c) { c["enrollments_count"] = 1e19; }, {}},
        {"a count past the integer range, unsigned",
         [](json &c) { c["lectures_count"] = json::parse("9223372036854775808"); }, {}},
        {"instructor without full_phone", [](json &c) { c["instructor"].erase("full_phone"); }, {}},
        {"instructor as a list", [](json &c) { c["instructor"] = json::array(); }, {}},
        {"category without image", [](json &c) { c["category"].erase("image"); }, {}},
        {"sub_category not an object", [](json &c) { c["sub_category"] = "Law"; }, {}},
        {"one bad university", [](json &c) { c["universities"].push_back({{"id", 9}, {"name", "X"}}); }, {}},
        {"status not a text", [](json &c) { c["payment_status"] = 1; }, {}},
        {"qualities a list", [](json &c) { c["qualities"] = json::array({"720p"}); }, {}},
    };
    // SCOPED_TRACE adds the row name to any failure. An ASSERT_NO_THROW that fails returns from
    // the whole test, so the rows after it do not run.
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const json body = edited(row.edit);
        if (row.check) {
            std::shared_ptr<const Course> course;
            ASSERT_NO_THROW(course = Course::fromJson(body));
            row.check(*course);
        } else {
            EXPECT_THROW(Course::fromJson(body), JsonReadError);
        }
    }
}

} // namespace

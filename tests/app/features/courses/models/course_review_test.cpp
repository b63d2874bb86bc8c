/*
 * Exercises CourseReview::fromJson both alone and through PaginatedList. A null review text or an
 * absent user image reads as std::nullopt. Any single malformed review in a page makes the whole
 * page read throw JsonReadError. Review and page bodies come from the course_test helpers and are
 * edited in place before each read.
 */
#include <gtest/gtest.h>

#include <functional>

#include "core/api/pagination/paginated_list.h"
#include "core/models/json_read.h"
#include "features/courses/models/course_review.h"
#include "support/course_test_support.h"

using course_test::json;

namespace {

TEST(CourseReview, NullTextAndMissingImageReadAsAbsent)
{
    json withImage = course_test::reviewJson(1, "Mona", 4, "Clear and short.");
    withImage["user"]["image"] = "https://cdn.example/u/1.png";
    const auto full = CourseReview::fromJson(withImage);
    EXPECT_EQ(full->user.name, QStringLiteral("Mona"));
    EXPECT_EQ(full->user.image, QStringLiteral("https://cdn.example/u/1.png"));
    EXPECT_DOUBLE_EQ(full->rating, 4.0);
    EXPECT_EQ(full->review, QStringLiteral("Clear and short."));

    json bare = course_test::reviewJson(2, "Omar", 3.5, nullptr);
    bare["user"].erase("image");
    const auto empty = CourseReview::fromJson(bare);
    EXPECT_EQ(empty->review, std::nullopt);
    EXPECT_EQ(empty->user.image, std::nullopt);
    EXPECT_DOUBLE_EQ(empty->rating, 3.5);
}

TEST(CourseReview, AMalformedReviewFailsItsWholePage)
{
    // Each lambda breaks exactly one required or typed part of an otherwise valid review: a
    // missing key, a wrong type, or a date text that does not parse.
    const std::function<void(json &)> breaks[] = {
        [](json &r) { r.erase("user"); },
        [](json &r) { r.erase("rating"); },
        [](json &r) { r["rating"] = "4"; },
        [](json &r) { r.erase("created_at"); },
        [](json &r) { r["created_at"] = "a while ago"; },
        [](json &r) { r["user"].erase("email"); },
        [](json &r) { r["review"] = 5; },
    };
    const auto readPage = [](const json &body) {
        return PaginatedList<std::shared_ptr<const CourseReview>>::fromJson(body, CourseReview::fromJson);
    };
    // The index i is streamed into each failure message, so a case that reads without throwing can
    // be told apart from the others.
    for (std::size_t i = 0; i < std::size(breaks); ++i) {
        json bad = course_test::reviewJson(2, "Omar", 3, "ok");
        breaks[i](bad);
        // The broken review comes second, after a valid one, so the throw shows that one bad item
        // aborts the page instead of being dropped.
        const json page = course_test::pageJson(json::array({course_test::reviewJson(1, "Mona", 5, nullptr), bad}));
        EXPECT_THROW(readPage(page), JsonReadError) << i;
    }

    // Without "meta", the page takes the fallback counters and is the last.
    const auto page = readPage(json{{"data", json::array({course_test::reviewJson(1, "Mona", 5, nullptr)})}});
    EXPECT_EQ(page.size(), 1);
    EXPECT_EQ(page.meta(), Meta::fallback());
    EXPECT_TRUE(page.hasNoMore());
}

} // namespace

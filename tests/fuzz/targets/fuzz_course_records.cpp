// The course records of the backend's answers: a course, a page of courses,
// a lesson tree, a page of reviews, a price quote and the toggle answers.
// Whatever the document, a reader gives its record or throws JsonReadError.
#include <string_view>

#include "core/api/pagination/paginated_list.h"
#include "core/models/json_parse.h"
#include "core/models/json_read.h"
#include "features/courses/models/course.h"
#include "features/courses/models/course_price.h"
#include "features/courses/models/course_review.h"
#include "features/courses/models/course_section.h"
#include "features/courses/models/courses_responses.h"

namespace {

template <class Read> void attempt(Read read) {
    try {
        read();
    } catch (const JsonReadError &) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char *data, std::size_t size) {
    const std::optional<jsonparse::json> parsed =
        jsonparse::parse(std::string_view(reinterpret_cast<const char *>(data), size));
    if (!parsed) return 0;
    const jsonparse::json &body = *parsed;
    attempt([&] { (void)Course::fromJson(body); });
    attempt([&] { (void)PaginatedList<std::shared_ptr<const Course>>::fromJson(body, Course::fromJson); });
    attempt([&] {
        for (const auto &section : jsonread::list(jsonread::required(body, "data"), "data", CourseSection::fromJson))
            for (const auto &lecture : section->lectures)
                (void)lecture->copyWith(!lecture->isCompleted);
    });
    attempt([&] { (void)PaginatedList<std::shared_ptr<const CourseReview>>::fromJson(body, CourseReview::fromJson); });
    attempt([&] { (void)CoursePrice::fromJson(body); });
    attempt([&] { (void)ToggleFavoriteResponse::fromJson(body); });
    attempt([&] { (void)ToggleLectureCompletionResponse::fromJson(body); });
    attempt([&] { (void)WatchTimeResponse::fromJson(body); });
    return 0;
}

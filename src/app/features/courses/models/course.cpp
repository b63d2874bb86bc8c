/*
 * Turns course JSON into Course and Instructor objects through the jsonread helpers. Many keys are
 * required and checked even though their values are thrown away, so a record missing any of them
 * fails as a whole. Two enum fields are mapped from text by fixed tables through readStatus.
 */
#include "features/courses/models/course.h"

#include <array>
#include <utility>

#include "features/categories/models/category.h"
#include "features/universities/models/university.h"

namespace {

// Absent key gives nullopt; a listed text gives its value; any other text, for example "on_hold",
// gives the fallback. The lookup is a linear scan of the table.
template <class E, std::size_t N>
std::optional<E> readStatus(const nlohmann::ordered_json &object, const char *key,
                            const std::array<std::pair<const char *, E>, N> &texts, E unknown)
{
    const std::optional<QString> text = jsonread::optionalString(object, key);
    if (!text)
        return std::nullopt;
    for (const auto &[name, value] : texts)
        if (*text == QLatin1String(name))
            return value;
    return unknown;
}

// "unknown" is listed as well, and it maps to the same value the fallback gives.
constexpr std::array<std::pair<const char *, EnrollmentStatus>, 7> enrollmentTexts{{
    {"pending", EnrollmentStatus::pending},
    {"confirmed", EnrollmentStatus::confirmed},
    {"refunding", EnrollmentStatus::refunding},
    {"refunded", EnrollmentStatus::refunded},
    {"expired", EnrollmentStatus::expired},
    {"cancelled", EnrollmentStatus::cancelled},
    {"unknown", EnrollmentStatus::unknown},
}};

constexpr std::array<std::pair<const char *, PaymentStatus>, 6> paymentTexts{{
    {"pending", PaymentStatus::pending},
    {"paid", PaymentStatus::paid},
    {"failed", PaymentStatus::failed},
    {"expired", PaymentStatus::expired},
    {"refunded", PaymentStatus::refunded},
    {"unknown", PaymentStatus::unknown},
}};

} // namespace

// "id", "email" and "full_phone" must be present with the right types, yet only name, image and
// ratings are kept.
Instructor Instructor::fromJson(const nlohmann::ordered_json &json)
{
    const auto &object = jsonread::object(json, "instructor");
    Instructor instructor;
    jsonread::requiredDouble(object, "id");
    jsonread::requiredString(object, "email");
    instructor.name = jsonread::requiredShownText(object, "name");
    // "phone_key" and "phone" may hold anything.
    jsonread::requiredString(object, "full_phone");
    instructor.image = jsonread::requiredString(object, "image");
    instructor.ratings = jsonread::optionalDouble(object, "ratings");
    return instructor;
}

// False when there is no address or it is empty.
bool Course::hasVideo() const
{
    return videoCover && !videoCover->isEmpty();
}

// Required reads whose results are discarded (id, level, popularity flags, created_at) are there
// only to reject malformed courses.
std::shared_ptr<const Course> Course::fromJson(const nlohmann::ordered_json &json)
{
    using namespace jsonread;
    const auto &o = object(json, "course");
    auto course = std::make_shared<Course>();
    requiredDouble(o, "id");
    course->cover = requiredString(o, "cover");
    course->slug = requiredString(o, "slug");
    course->name = requiredShownText(o, "name");
    // An absent count reads as 0; likewise a missing is_free reads as false, rating as 0 and
    // progress as 0.
    course->enrollmentsCount = optionalInt(o, "enrollments_count").value_or(0);
    course->instructor = Instructor::fromJson(required(o, "instructor"));
    // The short description is allowed the paragraph limit rather than the default one.
    course->shortDescription = requiredShownText(o, "short_description", jsonread::kParagraphLimit);
    course->whatLearn = requiredString(o, "what_learn");
    requiredString(o, "level");
    course->language = requiredShownText(o, "language");
    requiredBool(o, "is_popular");
    requiredBool(o, "is_trending");
    requiredDateTime(o, "created_at");
    course->updatedAt = requiredDateTime(o, "updated_at");
    course->isFree = optionalBool(o, "is_free").value_or(false);
    course->price = requiredDouble(o, "price");
    course->insteadOfPrice = optionalDouble(o, "instead_of_price");
    course->rating = optionalDouble(o, "rating").value_or(0);
    course->isFavorite = requiredBool(o, "is_favorite");
    course->duration = optionalShownText(o, "duration");
    course->lecturesCount = optionalInt(o, "lectures_count");
    course->reviewsCount = optionalInt(o, "reviews_count");
    // Read to check them, then dropped.
    if (const auto *category = optionalObject(o, "category"))
        Category::fromJson(*category);
    if (const auto *subCategory = optionalObject(o, "sub_category"))
        Category::fromJson(*subCategory);
    // The list is parsed for validation only, and its result is discarded.
    optionalList(o, "universities", University::fromJson);
    course->isEnrolled = optionalBool(o, "is_enrolled").value_or(false);
    course->videoCover = optionalString(o, "video_cover");
    course->enrolledStatus = readStatus(o, "enrolled_status", enrollmentTexts, EnrollmentStatus::unknown);
    course->paymentStatus = readStatus(o, "payment_status", paymentTexts, PaymentStatus::unknown);
    course->qualities = optionalOrderedMap(o, "qualities");
    course->progress = optionalDouble(o, "progress").value_or(0);
    return course;
}

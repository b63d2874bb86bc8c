#pragma once

#include <optional>

#include <QList>
#include <QString>

#include <nlohmann/json.hpp>

#include "core/api/http_types.h"

// The query of one page of a list that names its page size: {"page",
// "per_page"}. Lesson trees, reviews, discussions, replies and quiz
// questions all ask this way.
QueryParameters perPageQuery(qint64 page, qint64 perPage);

struct GetMyCoursesParams {
    qint64 page = 1;

    QueryParameters toQuery() const;  // {"page"}
    bool operator==(const GetMyCoursesParams &) const = default;
};

// The course list by name, category and flags, universities, colleges and
// stages.
struct GetCoursesParams {
    qint64 page = 1;
    std::optional<QString> name;
    std::optional<qint64> categoryId;
    std::optional<qint64> subcategoryId;
    std::optional<bool> isTrending;
    std::optional<bool> isPopular;
    std::optional<QList<qint64>> universities;
    std::optional<QList<qint64>> colleges;
    std::optional<QList<qint64>> educationStages;

    // "page"; "name" always, null (the bare key) without a name; the other
    // keys only when present, the lists as arrays, which go out as one
    // "key[i]" per element and nothing for an empty list.
    QueryParameters toQuery() const;
    bool operator==(const GetCoursesParams &) const = default;
};

// One page of a course's lesson tree; the slug goes into the path.
struct GetCourseSectionsParams {
    QString slug;
    qint64 page = 1;
    qint64 perPage = 0;

    QueryParameters toQuery() const { return perPageQuery(page, perPage); }
    bool operator==(const GetCourseSectionsParams &) const = default;
};

// One page of a home section's courses; the id goes into the path as well.
struct GetLayoutDataParams {
    qint64 id = 0;
    qint64 page = 1;

    QueryParameters toQuery() const;  // {"id", "page"}
    bool operator==(const GetLayoutDataParams &) const = default;
};

// A price quote; the slug goes into the path.
struct GetCoursePriceParams {
    QString slug;
    std::optional<QString> coupon;

    QueryParameters toQuery() const;  // {"coupon"} with a coupon, else nothing
    bool operator==(const GetCoursePriceParams &) const = default;
};

struct ToggleFavoriteParams {
    QString slug;

    nlohmann::ordered_json toJson() const;  // {"course_slug"}
    bool operator==(const ToggleFavoriteParams &) const = default;
};

// The id goes into the path and into the body.
struct ToggleLectureCompletionParams {
    qint64 lectureId = 0;

    nlohmann::ordered_json toJson() const;  // {"lecture"}
    bool operator==(const ToggleLectureCompletionParams &) const = default;
};

struct WatchTimeParams {
    qint64 seconds = 0;  // watched since the last report

    nlohmann::ordered_json toJson() const;  // {"seconds"}
    bool operator==(const WatchTimeParams &) const = default;
};

// One page of a course's reviews; the slug goes into the path.
struct GetCourseReviewsParams {
    QString slug;
    qint64 page = 1;
    qint64 perPage = 0;

    QueryParameters toQuery() const { return perPageQuery(page, perPage); }
    bool operator==(const GetCourseReviewsParams &) const = default;
};

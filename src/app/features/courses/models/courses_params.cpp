/*
 * Turns the course request records into query objects and JSON bodies; id-list filters go through
 * idList, and optional filters are added only when set.
 */
#include "features/courses/models/courses_params.h"

#include "core/models/json_write.h"

namespace {

nlohmann::ordered_json idList(const QList<qint64> &ids)
{
    // Starts from an empty array so an empty id list still yields an array, not null.
    auto list = nlohmann::ordered_json::array();
    for (const qint64 id : ids)
        list.push_back(id);
    return list;
}

} // namespace

QueryParameters perPageQuery(qint64 page, qint64 perPage)
{
    return {{"page", page}, {"per_page", perPage}};
}

QueryParameters GetMyCoursesParams::toQuery() const
{
    return {{"page", page}};
}

QueryParameters GetCoursesParams::toQuery() const
{
    // The name key is set even without a name, in its null form from textOrNull; each other filter
    // is added only when set, so a false flag is still sent.
    QueryParameters query = {{"page", page}, {"name", jsonwrite::textOrNull(name)}};
    if (categoryId)
        query["category_id"] = *categoryId;
    if (subcategoryId)
        query["subcategory_id"] = *subcategoryId;
    if (isTrending)
        query["is_trending"] = *isTrending;
    if (isPopular)
        query["is_popular"] = *isPopular;
    if (universities)
        query["universities"] = idList(*universities);
    if (colleges)
        query["colleges"] = idList(*colleges);
    if (educationStages)
        query["education_stages"] = idList(*educationStages);
    return query;
}

QueryParameters GetLayoutDataParams::toQuery() const
{
    return {{"id", id}, {"page", page}};
}

QueryParameters GetCoursePriceParams::toQuery() const
{
    // Starts as an empty object so that without a coupon the query has no keys rather than being
    // null.
    QueryParameters query = QueryParameters::object();
    if (coupon)
        query["coupon"] = jsonwrite::text(*coupon);
    return query;
}

nlohmann::ordered_json ToggleFavoriteParams::toJson() const
{
    return {{"course_slug", jsonwrite::text(slug)}};
}

nlohmann::ordered_json ToggleLectureCompletionParams::toJson() const
{
    return {{"lecture", lectureId}};
}

nlohmann::ordered_json WatchTimeParams::toJson() const
{
    return {{"seconds", seconds}};
}

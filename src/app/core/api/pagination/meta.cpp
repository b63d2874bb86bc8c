/*
 * Reads a page's "meta" counters, with from and to optional, and supplies the fallback for pages
 * that have none.
 */
#include "core/api/pagination/meta.h"

#include "core/models/json_read.h"

Meta Meta::fromJson(const nlohmann::ordered_json &json)
{
    const auto &object = jsonread::object(json, "meta");
    Meta meta;
    meta.currentPage = jsonread::requiredInt(object, "current_page");
    meta.from = jsonread::optionalInt(object, "from");
    meta.lastPage = jsonread::requiredInt(object, "last_page");
    meta.perPage = jsonread::requiredInt(object, "per_page");
    meta.to = jsonread::optionalInt(object, "to");
    meta.total = jsonread::requiredInt(object, "total");
    return meta;
}

const Meta &Meta::fallback()
{
    // A currentPage of 1 against a lastPage of 0 makes hasNoMore true, so the page counts as the
    // last.
    static const Meta meta{1, 0, 0, 0, 0, 0};
    return meta;
}

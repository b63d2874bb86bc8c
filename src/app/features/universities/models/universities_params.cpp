#include "features/universities/models/universities_params.h"

#include "core/models/json_write.h"

QueryParameters GetUniversitiesParams::toQuery() const
{
    return {{"page", page}, {"search", jsonwrite::text(search)}};
}

QueryParameters GetCollegesParams::toQuery() const
{
    // A list goes out as one "key[i]" per element, nothing when empty.
    auto ids = nlohmann::ordered_json::array();
    for (const qint64 id : universities)
        ids.push_back(id);
    return {{"page", page}, {"universitie_id", ids}};
}

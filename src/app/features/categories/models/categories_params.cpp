/*
 * Maps each params struct to its request's query pairs under snake-case wire keys.
 */
#include "features/categories/models/categories_params.h"

QueryParameters GetCategoriesParams::toQuery() const
{
    return {{"page", page}};
}

QueryParameters GetFilterCategoriesParams::toQuery() const
{
    return {{"page", page}, {"per_page", perPage}};
}

QueryParameters GetSubcategoriesParams::toQuery() const
{
    // A default parentId of 0 is still sent as "parent_id" 0.
    return {{"page", page}, {"parent_id", parentId}, {"per_page", perPage}};
}

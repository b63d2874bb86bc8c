#pragma once

#include "core/api/http_types.h"

// One page of a home section's categories; the section id goes into the
// path, never into the query.
struct GetCategoriesParams {
    qint64 page = 1;
    qint64 id = 0;

    QueryParameters toQuery() const;  // {"page"}
    bool operator==(const GetCategoriesParams &) const = default;
};

// One page of every category, for the filter sheet.
struct GetFilterCategoriesParams {
    qint64 page = 1;
    qint64 perPage = 0;

    QueryParameters toQuery() const;  // {"page", "per_page"}
    bool operator==(const GetFilterCategoriesParams &) const = default;
};

// One page of the subcategories of one category.
struct GetSubcategoriesParams {
    qint64 page = 1;
    qint64 parentId = 0;
    qint64 perPage = 0;

    QueryParameters toQuery() const;  // {"page", "parent_id", "per_page"}
    bool operator==(const GetSubcategoriesParams &) const = default;
};

#pragma once

#include <QList>
#include <QString>

#include "core/api/http_types.h"

// One page of a home section's universities; the section id goes into the
// path only.
struct GetUniversitiesParams {
    qint64 page = 1;
    qint64 id = 0;
    QString search;

    QueryParameters toQuery() const;  // {"page", "search"}, the empty search too
    bool operator==(const GetUniversitiesParams &) const = default;
};

// One page of the colleges of some universities.
struct GetCollegesParams {
    qint64 page = 1;
    QList<qint64> universities;

    // "page", then "universitie_id[i]" (spelt so) for each university.
    QueryParameters toQuery() const;
    bool operator==(const GetCollegesParams &) const = default;
};

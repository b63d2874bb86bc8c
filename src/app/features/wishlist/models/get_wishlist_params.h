#pragma once

#include "core/api/http_types.h"

// One page of the signed-in user's favourites, counted from 1.
struct GetWishlistParams {
    qint64 page = 1;

    QueryParameters toQuery() const;  // {"page"}
    bool operator==(const GetWishlistParams &) const = default;
};

/*
 * Turns a favourites page request into a query that holds only its page.
 */
#include "features/wishlist/models/get_wishlist_params.h"

QueryParameters GetWishlistParams::toQuery() const
{
    return {{"page", page}};
}

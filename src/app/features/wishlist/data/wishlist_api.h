#pragma once

#include <memory>

#include <QCoroTask>

#include "core/api/base_consumer.h"
#include "core/api/pagination/paginated_list.h"
#include "features/courses/models/course.h"
#include "features/wishlist/models/get_wishlist_params.h"
#include "state/providers.h"

// The signed-in user's favourites, page by page: GET "/api/v1/favorites"
// with the page, the whole answer read as a page of courses. Throws what the
// consumer or a reader threw.
class WishlistAPI {
public:
    virtual ~WishlistAPI() = default;

    virtual QCoro::Task<PaginatedList<std::shared_ptr<const Course>>> getWishlistCourses(GetWishlistParams params) = 0;
};

class WishlistAPIImpl final : public WishlistAPI {
public:
    explicit WishlistAPIImpl(std::shared_ptr<BaseConsumer> consumer);

    QCoro::Task<PaginatedList<std::shared_ptr<const Course>>> getWishlistCourses(GetWishlistParams params) override;

private:
    std::shared_ptr<BaseConsumer> m_consumer;
};

// Auto-disposed; a new consumer makes a new API object.
extern const state::Provider<std::shared_ptr<WishlistAPI>> wishlistAPIProvider;

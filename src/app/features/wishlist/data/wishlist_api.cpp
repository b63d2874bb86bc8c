/*
 * Fetches one page of the user's favourite courses through the shared HTTP consumer and reads the
 * answer as a page of courses.
 */
#include "features/wishlist/data/wishlist_api.h"

#include "core/providers/api_providers.h"

namespace {
const QString kFavoritesPath = QStringLiteral("/api/v1/favorites");
}

const state::Provider<std::shared_ptr<WishlistAPI>> wishlistAPIProvider([](state::Ref ref) -> std::shared_ptr<WishlistAPI> {
    return std::make_shared<WishlistAPIImpl>(ref.watch(consumerProvider));
});

WishlistAPIImpl::WishlistAPIImpl(std::shared_ptr<BaseConsumer> consumer) : m_consumer(std::move(consumer)) {}

QCoro::Task<PaginatedList<std::shared_ptr<const Course>>> WishlistAPIImpl::getWishlistCourses(GetWishlistParams params)
{
    // Our own reference, so the answer is read even if this object is gone.
    auto consumer = m_consumer;
    // The query is built before the await, from the params that this coroutine owns.
    const QueryParameters query = params.toQuery();
    const HttpResponse response = co_await consumer->get(kFavoritesPath, query);
    // Each listed item is read by Course::fromJson.
    co_return PaginatedList<std::shared_ptr<const Course>>::fromJson(response.data, Course::fromJson);
}

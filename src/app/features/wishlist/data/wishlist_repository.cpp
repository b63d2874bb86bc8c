/*
 * Implements the favourites repository by passing each request on to the wishlist API.
 */
#include "features/wishlist/data/wishlist_repository.h"

#include "core/api/repository_call.h"

const state::Provider<std::shared_ptr<WishlistRepository>>
    wishlistRepositoryProvider([](state::Ref ref) -> std::shared_ptr<WishlistRepository> {
        return std::make_shared<WishlistRepositoryImpl>(ref.watch(wishlistAPIProvider));
    });

WishlistRepositoryImpl::WishlistRepositoryImpl(std::shared_ptr<WishlistAPI> api) : m_api(std::move(api)) {}

QCoro::Task<PaginatedList<std::shared_ptr<const Course>>> WishlistRepositoryImpl::getFavorites(GetWishlistParams params)
{
    // The API's task is wrapped by asErrorHandler and returned without being awaited here.
    return asErrorHandler(m_api->getWishlistCourses(std::move(params)));
}

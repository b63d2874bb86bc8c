/*
 * Declares the favourites repository as an interface, an implementation that holds its
 * WishlistAPI, and the provider that builds one from the API provider.
 */
#pragma once

#include <memory>

#include "features/wishlist/data/wishlist_api.h"
#include "state/providers.h"

// The favourites; every failure, a reader's included, leaves as
// ErrorHandler only.
class WishlistRepository {
public:
    virtual ~WishlistRepository() = default;

    virtual QCoro::Task<PaginatedList<std::shared_ptr<const Course>>> getFavorites(GetWishlistParams params) = 0;
};

class WishlistRepositoryImpl final : public WishlistRepository {
public:
    explicit WishlistRepositoryImpl(std::shared_ptr<WishlistAPI> api);

    QCoro::Task<PaginatedList<std::shared_ptr<const Course>>> getFavorites(GetWishlistParams params) override;

private:
    // Shared with the API provider, so the API stays alive as long as this repository does.
    std::shared_ptr<WishlistAPI> m_api;
};

// Auto-disposed, over wishlistAPIProvider.
extern const state::Provider<std::shared_ptr<WishlistRepository>> wishlistRepositoryProvider;

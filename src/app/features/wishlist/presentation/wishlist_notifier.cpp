#include "features/wishlist/presentation/wishlist_notifier.h"

#include "features/wishlist/data/wishlist_repository.h"

const state::NotifierProvider<WishlistNotifier> wishlistNotifierProvider;

QCoro::Task<WishlistNotifier::Page> WishlistNotifier::load(int page)
{
    // Read right before the call, never kept.
    const GetWishlistParams params{page};
    co_return co_await ref().read(wishlistRepositoryProvider)->getFavorites(params);
}

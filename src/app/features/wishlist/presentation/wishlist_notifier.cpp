#include "features/wishlist/presentation/wishlist_notifier.h"

#include "features/wishlist/data/wishlist_repository.h"

const state::NotifierProvider<WishlistNotifier> wishlistNotifierProvider;

QCoro::Task<WishlistNotifier::Page> WishlistNotifier::load(int page)
{
    // Read right before the call, never kept.
    const GetWishlistParams params{page};
    // Named, not temporaries of the co_await expression: GCC 12 may destroy those twice.
    const auto source = ref().read(wishlistRepositoryProvider);
    auto call = source->getFavorites(params);
    co_return co_await std::move(call);
}

#pragma once

#include <memory>

#include "core/api/pagination/pagination_notifier.h"
#include "features/courses/models/course.h"
#include "state/state.h"

// The favourites page by page. Invalidated after every change of a mark
// (a removal here, a toggle on the course details), so it starts over
// from page 1.
class WishlistNotifier final : public PaginationNotifier<std::shared_ptr<const Course>> {
protected:
    QCoro::Task<Page> load(int page) override;
};

// Auto-disposed: lives while the wishlist screen watches it.
extern const state::NotifierProvider<WishlistNotifier> wishlistNotifierProvider;

#pragma once

#include <QCoroTask>
#include <QString>

#include "state/async_value.h"
#include "state/notifier.h"
#include "state/providers.h"

// Takes a course off the favourites: the server's toggle of its mark, which
// every listed course carries. The state is the outcome of the last removal
// (data at first); the list reloads after each removal, failed or not.
class RemoveCourseFromWishlistNotifier final : public state::Notifier<state::AsyncValue<state::Unit>> {
public:
    using Value = state::AsyncValue<state::Unit>;

    Value build() override { return Value::data(state::Unit{}); }

    QCoro::Task<void> removeCourseFromWishlist(QString slug);
};

// Auto-disposed: lives while the wishlist screen watches it.
extern const state::NotifierProvider<RemoveCourseFromWishlistNotifier> removeCourseFromWishlistNotifierProvider;

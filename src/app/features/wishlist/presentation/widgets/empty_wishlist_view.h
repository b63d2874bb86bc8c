#pragma once

#include "core/widgets/empty_state_view.h"

// What an empty wishlist shows: the illustration, "No Courses" and a line
// that invites the learner to add favourites, centred.
class EmptyWishlistView final : public EmptyStateView {
    Q_OBJECT

public:
    explicit EmptyWishlistView(QWidget *parent = nullptr);
};

#pragma once

#include "core/widgets/screen_frame.h"
#include "state/subscription.h"

namespace state {
class Container;
}
class PaginatedListWidgetBase;
class QLabel;

// The Wishlist tab: the learner's favourites as course cards with the heart,
// which takes a course off the list; no back icon and no search bar. While
// a removal runs the loading dialog covers the screen, and a failed one
// shows its message in the red snack bar; the list reloads either way.
class WishlistScreen final : public ScreenFrame {
    Q_OBJECT

public:
    explicit WishlistScreen(state::Container &container, QWidget *parent = nullptr);
    ~WishlistScreen() override;

    PaginatedListWidgetBase *list() const { return m_list; }

protected:
    void changeEvent(QEvent *event) override;

private:
    void retranslate();

    QLabel *m_title;
    PaginatedListWidgetBase *m_list;
    // Keeps the removal notifier alive while the screen is shown.
    state::Subscription m_removal;
};

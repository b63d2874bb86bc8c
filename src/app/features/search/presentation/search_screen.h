#pragma once

#include "core/widgets/screen_frame.h"
#include "state/subscription.h"

namespace state {
class Container;
}
class PaginatedListWidgetBase;
class SearchFilterBar;

// The Search tab: every course by the typed text and the filter in force,
// as course cards; no app bar. The search row is pinned above the results
// and opens the filter sheet; its filter icon is marked while the filter in
// force is not empty. An empty first page shows EmptySearchView.
class SearchScreen final : public ScreenFrame {
    Q_OBJECT

public:
    explicit SearchScreen(state::Container &container, QWidget *parent = nullptr);

    PaginatedListWidgetBase *list() const { return m_list; }
    SearchFilterBar *searchBar() const { return m_bar; }

private:
    SearchFilterBar *m_bar = nullptr;
    PaginatedListWidgetBase *m_list;
    state::Subscription m_filter;
};

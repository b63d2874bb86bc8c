#pragma once

#include "core/widgets/screen_frame.h"
#include "state/subscription.h"

namespace state {
class Container;
}
class ActiveFilterChips;
class PaginatedListWidgetBase;
class SearchFilterBar;

// The Search tab: every course by the typed text and the filter in force,
// as course cards; no app bar. The search row is pinned above the results
// and opens the filter sheet; its filter icon is marked while the filter in
// force is not empty, and the filter's parts stand under it as chips that
// clear them. An empty first page shows EmptySearchView, under a filter
// with the offer to clear it.
class SearchScreen final : public ScreenFrame {
    Q_OBJECT

public:
    explicit SearchScreen(state::Container &container, QWidget *parent = nullptr);

    PaginatedListWidgetBase *list() const { return m_list; }
    SearchFilterBar *searchBar() const { return m_bar; }
    ActiveFilterChips *filterChips() const { return m_chips; }

private:
    SearchFilterBar *m_bar = nullptr;
    ActiveFilterChips *m_chips = nullptr;
    PaginatedListWidgetBase *m_list;
    state::Subscription m_filter;
};

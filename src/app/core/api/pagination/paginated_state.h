#pragma once

#include <optional>
#include <utility>

#include <QString>

#include "core/api/pagination/paginated_list.h"
#include "state/async_value.h"

// What a paged list shows: `data` is everything loaded so far, `more` the
// outcome of the latest page request (it decides whether another page
// exists), `search` the current search text.
template <class T>
struct PaginatedState {
    using Page = PaginatedList<T>;
    using PageValue = state::AsyncValue<Page>;

    PageValue data = PageValue::data(Page());
    PageValue more = PageValue::data(Page());
    QString search;

    // Both values hold an empty last page, so nothing more is asked for.
    static PaginatedState initial() { return PaginatedState(); }

    PaginatedState copyWith(std::optional<PageValue> data = std::nullopt, std::optional<PageValue> more = std::nullopt,
                            std::optional<QString> search = std::nullopt) const
    {
        PaginatedState next = *this;
        if (data) next.data = std::move(*data);
        if (more) next.more = std::move(*more);
        if (search) next.search = std::move(*search);
        return next;
    }

    bool operator==(const PaginatedState &) const = default;
};

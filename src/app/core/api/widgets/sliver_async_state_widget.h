#pragma once

#include <functional>
#include <utility>

#include "core/api/widgets/async_state_view.h"

// AsyncStateWidget as one piece of a scrolling list (a column inside a
// QScrollArea): as tall as its current view asks, never stretched, so the
// error view keeps its 2.5 times height. Loading is a LoadingWidget 16
// pixels in, error an AppErrorWidget with onRetry; there are no replacement
// views.
template <class T> class SliverAsyncStateWidget final : public TypedAsyncStateView<T> {
public:
    using DataBuilder = typename TypedAsyncStateView<T>::DataBuilder;

    SliverAsyncStateWidget(state::AsyncValue<T> value, DataBuilder data, std::function<void()> onRetry = {},
                           QWidget *parent = nullptr)
        : TypedAsyncStateView<T>(true, std::move(value), std::move(data), std::move(onRetry), nullptr, nullptr,
                                 parent) {}
};

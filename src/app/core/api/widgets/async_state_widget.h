#pragma once

#include <functional>
#include <utility>

#include "core/api/widgets/async_state_view.h"

// Shows an asynchronous value as loading, data or error. The screen that
// watches the value passes each new one to setValue. The data view is built
// by `data` and built again only when the data changes, so a refresh that
// keeps the data keeps the view (and its scroll position). Without `loading`
// the view is a LoadingWidget 16 pixels in; without `error`, an
// AppErrorWidget with the error and onRetry (give an empty widget to show
// nothing on failure). Both given views are owned.
template <class T> class AsyncStateWidget final : public TypedAsyncStateView<T> {
public:
    using DataBuilder = typename TypedAsyncStateView<T>::DataBuilder;

    AsyncStateWidget(state::AsyncValue<T> value, DataBuilder data, std::function<void()> onRetry = {},
                     QWidget *loading = nullptr, QWidget *error = nullptr, QWidget *parent = nullptr)
        : TypedAsyncStateView<T>(false, std::move(value), std::move(data), std::move(onRetry), loading, error,
                                 parent) {}
};

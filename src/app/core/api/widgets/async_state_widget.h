#pragma once

#include <functional>
#include <optional>
#include <utility>

#include "core/api/widgets/async_state_view.h"

// Shows an asynchronous value as loading, data or error. The screen that
// watches the value passes each new one to setValue. The data view is built
// by `data` and built again only when the data changes, so a refresh that
// keeps the data keeps the view (and its scroll position). Without `loading`
// the view is a LoadingWidget 16 pixels in; without `error`, an
// AppErrorWidget with the error and onRetry (give an empty widget to show
// nothing on failure). Both given views are owned.
template <class T> class AsyncStateWidget final : public AsyncStateView {
public:
    using DataBuilder = std::function<QWidget *(const T &)>;

    AsyncStateWidget(state::AsyncValue<T> value, DataBuilder data, std::function<void()> onRetry = {},
                     QWidget *loading = nullptr, QWidget *error = nullptr, QWidget *parent = nullptr)
        : AsyncStateView(false, std::move(onRetry), loading, error, parent), m_builder(std::move(data)) {
        setValue(std::move(value));
    }

    const state::AsyncValue<T> &value() const { return m_value; }

    void setValue(state::AsyncValue<T> value) {
        m_value = std::move(value);
        present(m_value, m_builder, m_builtFrom);
    }

private:
    DataBuilder m_builder;
    state::AsyncValue<T> m_value;
    std::optional<T> m_builtFrom;
};

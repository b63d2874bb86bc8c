#pragma once

#include <functional>
#include <optional>
#include <utility>

#include "core/api/widgets/async_state_view.h"

// AsyncStateWidget as one piece of a scrolling list (a column inside a
// QScrollArea): as tall as its current view asks, never stretched, so the
// error view keeps its 2.5 times height. Loading is a LoadingWidget 16
// pixels in, error an AppErrorWidget with onRetry; there are no replacement
// views.
template <class T> class SliverAsyncStateWidget final : public AsyncStateView {
public:
    using DataBuilder = std::function<QWidget *(const T &)>;

    SliverAsyncStateWidget(state::AsyncValue<T> value, DataBuilder data, std::function<void()> onRetry = {},
                           QWidget *parent = nullptr)
        : AsyncStateView(true, std::move(onRetry), nullptr, nullptr, parent), m_builder(std::move(data)) {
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

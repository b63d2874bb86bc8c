#pragma once

#include <exception>
#include <functional>
#include <optional>
#include <utility>

#include <QPointer>
#include <QWidget>

#include "state/async_value.h"

class QStackedLayout;

// Which view an asynchronous value is shown with. Loading shows the data
// only while the same value is being refreshed with data and no error; a
// reload or a refresh after an error shows the loading view.
enum class AsyncView { Loading, Data, Error };

template <class T> AsyncView asyncViewFor(const state::AsyncValue<T> &value) {
    if (value.isLoading())
        return value.isRefreshing() && value.hasValue() && !value.hasError() ? AsyncView::Data : AsyncView::Loading;
    if (value.hasError()) return AsyncView::Error;
    return value.hasValue() ? AsyncView::Data : AsyncView::Loading;
}

// The widget half of AsyncStateWidget and SliverAsyncStateWidget: one of the
// loading, data and error views at a time. (QObject classes cannot be
// templates; the typed half, TypedAsyncStateView, derives from this.)
class AsyncStateView : public QWidget {
    Q_OBJECT

public:
    static constexpr int kLoadingMargin = 16;

    AsyncView currentView() const { return m_view; }
    // The widget of the current view.
    QWidget *currentWidget() const;
    QWidget *dataWidget() const { return m_data; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // Only the current view counts, not the hidden ones.
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

protected:
    // A sliver is a piece of a scrolling list: as tall as its content wants,
    // never stretched.
    AsyncStateView(bool sliver, std::function<void()> onRetry, QWidget *loading, QWidget *error, QWidget *parent);

    // Both drop the data view: what it holds (and watches) goes with it, and
    // the next data builds it afresh.
    void showLoading();
    void showError(std::exception_ptr error);
    // `built` replaces the data view; nullptr keeps the one there is.
    void showData(QWidget *built);

private:
    void showView(AsyncView view, QWidget *widget);
    void drop(QPointer<QWidget> &widget);

    bool m_sliver;
    std::function<void()> m_onRetry;
    QStackedLayout *m_stack;
    QWidget *m_loading;
    QWidget *m_customError;
    QPointer<QWidget> m_defaultError;
    QPointer<QWidget> m_data;
    std::exception_ptr m_shownError;
    AsyncView m_view = AsyncView::Loading;
};

// The typed half shared by AsyncStateWidget and SliverAsyncStateWidget: the
// value, what builds its data view, and the data that view was built from,
// so that the view is built again only when the data differs.
template <class T> class TypedAsyncStateView : public AsyncStateView {
public:
    using DataBuilder = std::function<QWidget *(const T &)>;

    const state::AsyncValue<T> &value() const { return m_value; }

    void setValue(state::AsyncValue<T> value) {
        m_value = std::move(value);
        switch (asyncViewFor(m_value)) {
        case AsyncView::Loading:
            m_builtFrom.reset();
            showLoading();
            return;
        case AsyncView::Error:
            m_builtFrom.reset();
            showError(m_value.error());
            return;
        case AsyncView::Data: {
            const T &data = *m_value.valueOrNull();
            if (m_builtFrom && state::detail::valuesEqual(*m_builtFrom, data)) {
                showData(nullptr);
            } else {
                m_builtFrom = data;
                showData(m_builder(data));
            }
            return;
        }
        }
    }

protected:
    TypedAsyncStateView(bool sliver, state::AsyncValue<T> value, DataBuilder data, std::function<void()> onRetry,
                        QWidget *loading, QWidget *error, QWidget *parent)
        : AsyncStateView(sliver, std::move(onRetry), loading, error, parent), m_builder(std::move(data)) {
        setValue(std::move(value));
    }

private:
    DataBuilder m_builder;
    state::AsyncValue<T> m_value;
    std::optional<T> m_builtFrom;
};

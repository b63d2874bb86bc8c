#pragma once

#ifndef Q_MOC_RUN
#include <concepts>
#endif
#include <exception>
#include <functional>
#include <memory>
#include <optional>

#include <QCoroTask>
#include <QList>
#include <QWidget>

#include "core/api/pagination/pagination_notifier.h"
#include "core/api/pagination/widgets/async_paginated_widget.h"
#include "core/api/pagination/widgets/lazy_item_view.h"
#include "state/clock.h"
#include "state/state.h"

class QAction;
class QLineEdit;
class QStackedLayout;
class QToolButton;
class QVBoxLayout;
class CustomSearchBarWidget;
class RefreshTrigger;

// What every paged list shares, whatever its item type: the header or the
// built-in search bar with its debounce, the body (items, empty, loading or
// error view), the footer and the triggers that drive the list's notifier.
class PaginatedListWidgetBase : public QWidget {
    Q_OBJECT

public:
    // Gets the built-in search bar and returns what goes above the items;
    // the bar shows only when it is among them.
    using HeaderBuilder = std::function<QList<QWidget *>(QWidget *searchBar)>;
    using SeparatorBuilder = LazyItemView::SeparatorBuilder;

    enum class Body { loading, items, empty, error };

    static constexpr auto searchDebounce = std::chrono::milliseconds(500);
    // A scroll update this far down the scroll extent asks for the next page.
    static constexpr double loadMoreAt = 0.95;

    ~PaginatedListWidgetBase() override;

    Body body() const { return m_shape.body; }
    LazyItemView *itemView() const { return m_view; }
    AsyncPaginatedWidget *footer() const { return m_footer; }
    QWidget *searchBar() const { return m_searchBar; }
    QLineEdit *searchField() const;
    QToolButton *clearButton() const { return m_clear; }
    // The view shown in place of the items (empty or error), if any.
    QWidget *placeholderView() const { return m_placeholder; }
    // Refreshes the list; its shortcut is F5.
    QAction *refreshAction() const;
    bool refreshing() const;

protected:
    struct Settings {
        HeaderBuilder headerBuilder;
        SeparatorBuilder separator;
        qreal horizontalPadding = 16;
        std::optional<GridDelegate> gridDelegate;
        bool headerScrolls = false;
    };

    // What the state asks the list to show.
    struct Shape {
        Body body = Body::loading;
        int count = 0;
        // The items shown so far are still the first ones of the list.
        bool keepsShown = false;
        std::exception_ptr error;
        AsyncPaginatedWidget::Form footer = AsyncPaginatedWidget::Form::idle;
        // Another page exists and nothing is loading or failed.
        bool canLoadMore = false;
    };

    PaginatedListWidgetBase(state::Container &container, Settings settings, QWidget *parent);

    void applyShape(const Shape &shape);
    QString fieldText() const;

    virtual QWidget *buildItem(int index) = 0;
    virtual QWidget *buildEmpty(const QString &search) = 0;
    virtual void loadMore() = 0;
    virtual QCoro::Task<> refreshList() = 0;
    virtual void search(const QString &text) = 0;
    virtual void resetProvider() = 0;

    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void onSearchTextChanged(const QString &text);
    void requestLoadMore();
    void scheduleFillCheck();
    void fillCheck();
    void setPlaceholder(QWidget *view);
    void placeHeader(bool withItems);

    std::shared_ptr<state::Clock> m_clock;
    Shape m_shape;
    QString m_searchText;
    state::ClockTimer m_debounce;
    bool m_loadMorePosted = false;
    bool m_fillCheckPosted = false;

    // The header pieces in one widget when they scroll with the items: in
    // the list while it shows items, else above the body.
    QWidget *m_scrollingHeader = nullptr;
    bool m_headerWithItems = false;
    QVBoxLayout *m_column = nullptr;
    QWidget *m_searchBar = nullptr;
    CustomSearchBarWidget *m_searchField = nullptr;
    QToolButton *m_clear = nullptr;
    QStackedLayout *m_stack = nullptr;
    LazyItemView *m_view = nullptr;
    AsyncPaginatedWidget *m_footer = nullptr;
    QWidget *m_loading = nullptr;
    QWidget *m_placeholderHost = nullptr;
    QWidget *m_placeholder = nullptr;
    std::exception_ptr m_shownError;
    RefreshTrigger *m_refresh = nullptr;
};

#ifndef Q_MOC_RUN
// What a paged list may be given beyond its provider and item builder.
template <class T> struct PaginatedListOptions {
    PaginatedListWidgetBase::HeaderBuilder headerBuilder;
    // Between rows of the list form; absent: a 16-high gap.
    PaginatedListWidgetBase::SeparatorBuilder separator;
    // May return nullptr: then "No data available" shows.
    std::function<QWidget *(const QString &search)> emptyBuilder;
    qreal horizontalPadding = 16;
    // Present: the grid form.
    std::optional<GridDelegate> gridDelegate;
    // The header scrolls with the items instead of staying above them.
    bool headerScrolls = false;
};

// The one view of a paged list: it watches `provider`, a notifier provider
// whose notifier pages through PaginationNotifier<T>, shows its items as a
// list or a grid with rows made only as they come into view, and drives it:
// the next page near the end of the scroll (and at once while the items do
// not fill the view), refresh by F5 or a wheel turn up at the top, a search
// 500 ms after the last edit of the search field.
template <class T> class PaginatedListWidget final : public PaginatedListWidgetBase {
public:
    using State = PaginatedState<T>;
    // (context, item, index in the loaded list, the search field's text)
    using ItemBuilder = std::function<QWidget *(QWidget *context, const T &item, int index, const QString &search)>;
    using EmptyBuilder = std::function<QWidget *(const QString &search)>;

    using Options = PaginatedListOptions<T>;

    template <class N>
    requires std::derived_from<N, PaginationNotifier<T>>
    PaginatedListWidget(state::Container &container, const state::NotifierProvider<N> &provider,
                        ItemBuilder itemBuilder, Options options = {}, QWidget *parent = nullptr)
        : PaginatedListWidgetBase(container,
                                  Settings{std::move(options.headerBuilder), std::move(options.separator),
                                           options.horizontalPadding, options.gridDelegate, options.headerScrolls},
                                  parent),
          m_itemBuilder(std::move(itemBuilder)), m_emptyBuilder(std::move(options.emptyBuilder)) {
        auto shared = std::make_shared<state::NotifierProvider<N>>(provider);
        m_notifier = [&container, shared]() -> PaginationNotifier<T> & { return container.notifier(*shared); };
        m_invalidate = [&container, shared] { container.invalidate(*shared); };
        m_subscription = container.listen(
            *shared, [this](const State *, const State &next) { present(next); }, true);
    }

    // The items on screen.
    const QList<T> &shownItems() const { return m_items; }

protected:
    QWidget *buildItem(int index) override { return m_itemBuilder(this, m_items[index], index, fieldText()); }
    QWidget *buildEmpty(const QString &search) override { return m_emptyBuilder ? m_emptyBuilder(search) : nullptr; }
    void loadMore() override { m_notifier().loadMoreData(); }
    QCoro::Task<> refreshList() override { return m_notifier().refresh(); }
    void search(const QString &text) override { m_notifier().search(text); }
    void resetProvider() override { m_invalidate(); }

private:
    void present(const State &state) {
        Shape shape;
        const auto *page = state.data.valueOrNull();
        QList<T> items = page ? page->data() : QList<T>();
        if (page) {
            shape.body = items.isEmpty() ? Body::empty : Body::items;
        } else if (state.data.hasError()) {
            shape.body = Body::error;
            shape.error = state.data.error();
        }
        shape.count = static_cast<int>(items.size());
        shape.keepsShown = startsWith(items, m_items);
        shape.footer = state.more.isLoading()  ? AsyncPaginatedWidget::Form::loading
                       : state.more.hasError() ? AsyncPaginatedWidget::Form::failed
                                               : AsyncPaginatedWidget::Form::idle;
        shape.canLoadMore = state.more.isData() && !state.more.valueOrNull()->hasNoMore();
        m_items = std::move(items);
        applyShape(shape);
    }

    static bool startsWith(const QList<T> &list, const QList<T> &prefix) {
        if (prefix.isEmpty() || prefix.size() > list.size()) return false;
        if constexpr (std::equality_comparable<T>) {
            for (qsizetype i = 0; i < prefix.size(); ++i)
                if (!(list[i] == prefix[i])) return false;
            return true;
        } else {
            return false;
        }
    }

    ItemBuilder m_itemBuilder;
    EmptyBuilder m_emptyBuilder;
    std::function<PaginationNotifier<T> &()> m_notifier;
    std::function<void()> m_invalidate;
    QList<T> m_items;
    state::Subscription m_subscription;
};
#endif // Q_MOC_RUN

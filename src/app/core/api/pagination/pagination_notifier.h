#pragma once

#include <cstdint>
#include <utility>

#include <QCoroTask>

#include "core/api/error_handler.h"
#include "core/api/pagination/paginated_state.h"
#include "core/utils/logger.h"
#include "state/notifier.h"

// The paging of every list notifier: first load, refresh, next page and
// search. A subclass supplies only load(page), pages counted from 1.
//
// Operations overlap freely, so each answer is checked against a generation
// counter: a first-page load (initial, refresh, search) bumps it when it
// starts and again when it replaces the list, and an answer whose
// generation is no longer current is dropped. A next page therefore never
// lands on a list that was reloaded meanwhile; when its answer is dropped,
// `more` gets back the value it had, unless a newer request has written it
// since, so paging is never blocked by a lost answer. A next page that
// failed keeps the items shown and is asked for again by the next call.
template <class T>
class PaginationNotifier : public state::Notifier<PaginatedState<T>> {
public:
    using State = PaginatedState<T>;
    using Page = PaginatedList<T>;
    using PageValue = state::AsyncValue<Page>;

    State build() override { return State::initial(); }

    QCoro::Task<> initializeData()
    {
        const auto alive = this->lifetime();
        const auto generation = ++generation_;
        this->setState(this->state().copyWith(PageValue::loading()));
        const PageValue r = co_await capture(1);
        if (!alive || generation != generation_) co_return;
        ++generation_;
        if (r.hasValue()) {
            ++moreOwner_;
            this->setState(this->state().copyWith(r, r));
        } else {
            this->setState(this->state().copyWith(r));
        }
    }

    // A failure keeps what is shown and is only logged.
    QCoro::Task<> refresh()
    {
        const auto alive = this->lifetime();
        const auto generation = ++generation_;
        this->setState(this->state().copyWith(PageValue::loading().copyWithPrevious(this->state().data)));
        const PageValue r = co_await capture(1);
        if (!alive || generation != generation_) co_return;
        if (!r.hasValue()) {
            Logger::e(errorMessage(r.error()));
            co_return;
        }
        ++generation_;
        ++moreOwner_;
        this->setState(this->state().copyWith(r, r));
    }

    QCoro::Task<> loadMoreData()
    {
        const State &current = this->state();
        if (current.more.isLoading()) co_return;
        // A failed page is asked for again: the shown items carry the meta
        // of the last page that arrived, so the same page number follows.
        if (!current.more.hasError() && (!current.more.hasValue() || current.more.valueOrNull()->hasNoMore()))
            co_return;
        const Page *shown = current.data.valueOrNull();
        if (!shown || (current.more.hasError() && shown->hasNoMore())) co_return;

        const auto alive = this->lifetime();
        const auto generation = generation_;
        const auto owner = ++moreOwner_;
        const PageValue moreBefore = current.more;
        const qint64 nextPage = shown->meta().currentPage + 1;
        this->setState(current.copyWith(std::nullopt, PageValue::loading()));

        const PageValue r = co_await capture(nextPage);
        if (!alive) co_return;
        if (generation != generation_) {
            if (owner == moreOwner_) this->setState(this->state().copyWith(std::nullopt, moreBefore));
            co_return;
        }
        if (!r.hasValue()) {
            this->setState(this->state().copyWith(std::nullopt, r));
            co_return;
        }
        const Page *before = this->state().data.valueOrNull();
        QList<T> items = before ? before->data() : QList<T>();
        items.append(r.valueOrNull()->data());
        this->setState(this->state().copyWith(PageValue::data(r.valueOrNull()->copyWith(std::move(items))), r));
    }

    QCoro::Task<> search(QString text)
    {
        const auto alive = this->lifetime();
        const auto generation = ++generation_;
        ++moreOwner_;
        this->setState(this->state().copyWith(PageValue::loading(), PageValue::loading(), text));
        const PageValue r = co_await capture(1);
        if (!alive || generation != generation_) co_return;
        ++generation_;
        ++moreOwner_;
        this->setState(this->state().copyWith(r, r, std::move(text)));
    }

protected:
    // One page of the host's endpoint; throws on failure. It may read
    // state().search.
    virtual QCoro::Task<Page> load(int page) = 0;

    // The first page is asked for as soon as the first state is published.
    void didBuild() override { initializeData(); }

private:
    // Nothing the host's load throws, even before its first suspension,
    // gets past here.
    QCoro::Task<PageValue> capture(qint64 page)
    {
        try {
            co_return PageValue::data(co_await load(static_cast<int>(page)));
        } catch (...) {
            co_return PageValue::error(std::current_exception());
        }
    }

    std::uint64_t generation_ = 0;
    // Which request last wrote `more`; a dropped next page restores `more`
    // only while it is still the one that set it loading.
    std::uint64_t moreOwner_ = 0;
};

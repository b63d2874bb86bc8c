#pragma once

#include <functional>

#include <QVBoxLayout>
#include <QWidget>

#include "core/api/widgets/async_state_widget.h"
#include "features/home/models/home_layout.h"
#include "state/container.h"
#include "state/subscription.h"

// What every home section view does: it watches its content holder for the
// section id and shows it through AsyncStateWidget with its loading view;
// the retry invalidates that holder alone.
class HomeSectionBase : public QWidget {
    Q_OBJECT

public:
    const HomeLayout &layout() const { return m_layout; }
    AsyncStateView *stateView() const { return m_view; }
    // The data view while it is shown, else null.
    QWidget *dataView() const;

protected:
    HomeSectionBase(state::Container &container, HomeLayout layout, QWidget *parent);

    template <class N>
    void watch(const state::NotifierProvider<N> &provider,
               std::function<QWidget *(const typename N::State::ValueType &)> data, QWidget *loading)
    {
        using Value = typename N::State;
        using T = typename Value::ValueType;
        state::Container *c = &m_container;
        auto *view = new AsyncStateWidget<T>(
            Value::loading(), std::move(data), [c, provider] { c->invalidate(provider); }, loading);
        m_view = view;
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(view);
        m_subscription = m_container.listen(
            provider, [view](const Value *, const Value &value) { view->setValue(value); }, true);
    }

    state::Container &m_container;

private:
    HomeLayout m_layout;
    AsyncStateView *m_view = nullptr;
    state::Subscription m_subscription;
};

#pragma once

#include <QCoroTask>
#include <QList>

#include "features/home/models/home_layout.h"
#include "state/state.h"

// The home's sections in the server's order.
class HomeLayoutsNotifier final : public state::Notifier<state::AsyncValue<QList<HomeLayout>>> {
public:
    state::AsyncValue<QList<HomeLayout>> build() override { return state::AsyncValue<QList<HomeLayout>>::loading(); }

    // Does not go through loading: a retry keeps the error shown until the
    // new outcome replaces it. Overlapping loads: the last to finish wins.
    QCoro::Task<> getHomeLayouts();

protected:
    // A rebuild (an invalidation) starts from plain loading, not a refresh
    // over the old list: the home shows its skeleton and builds every
    // section afresh.
    void didBuild() override
    {
        setState(state::AsyncValue<QList<HomeLayout>>::loading());
        getHomeLayouts();
    }
};

// Auto-disposed.
extern const state::NotifierProvider<HomeLayoutsNotifier> homeLayoutsNotifierProvider;

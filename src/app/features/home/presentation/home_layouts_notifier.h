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
    void didBuild() override { getHomeLayouts(); }
};

// Auto-disposed.
extern const state::NotifierProvider<HomeLayoutsNotifier> homeLayoutsNotifierProvider;

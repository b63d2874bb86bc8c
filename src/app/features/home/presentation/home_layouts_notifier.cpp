/*
 * Fetches the home's section list from the repository and stores the outcome, data or error, as
 * the notifier's state.
 */
#include "features/home/presentation/home_layouts_notifier.h"

#include "features/home/data/home_repository.h"

const state::NotifierProvider<HomeLayoutsNotifier> homeLayoutsNotifierProvider;

QCoro::Task<> HomeLayoutsNotifier::getHomeLayouts()
{
    const state::Lifetime alive = lifetime();
    QCoro::Task<QList<HomeLayout>> call = ref().read(homeRepositoryProvider)->getHomeLayouts();
    const state::AsyncValue<QList<HomeLayout>> value = co_await state::AsyncValue<QList<HomeLayout>>::guard(std::move(call));
    // The notifier may be disposed while the request is pending; the outcome is then dropped
    // instead of set.
    if (!alive)
        co_return;
    setState(value);
}

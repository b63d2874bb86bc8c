#include "features/global_config/presentation/providers/global_config_notifier.h"

#include "features/global_config/data/global_config_repository.h"

using Value = state::AsyncValue<GlobalConfigResponse>;

Value GlobalConfigNotifier::build() {
    return Value::loading();
}

void GlobalConfigNotifier::didBuild() {
    (void)getSystemGlobalConfig();
}

namespace {

// Read at each fetch, not watched: a new consumer does not refetch.
QCoro::Task<GlobalConfigResponse> fetchWith(state::Ref ref) {
    const auto repository = ref.read(globalConfigRepositoryProvider);
    co_return co_await repository->getSystemGlobalConfig();
}

} // namespace

QCoro::Task<void> GlobalConfigNotifier::getSystemGlobalConfig() {
    const state::Lifetime alive = lifetime();
    // Loading again; what came before stays readable but is not data.
    setState(Value::loading().copyWithPrevious(state()));
    Value outcome = co_await Value::guard(fetchWith(ref()));
    if (!alive) co_return;
    setState(std::move(outcome));
}

const state::NotifierProvider<GlobalConfigNotifier> globalConfigNotifierProvider(state::Disposal::KeepAlive);

/*
 * Wires the HTTP stack into the provider container: the base URL from remote configuration,
 * default client settings, a fresh interceptor, and consumerProvider, which builds an HttpConsumer
 * from these and the clock. Each consumer built is also registered, weakly, with a kept-alive list
 * whose disposal closes those still alive.
 */
#include "core/providers/api_providers.h"

#include <vector>

#include <QNetworkAccessManager>

#include "core/config/app_config.h"
#include "core/services/remote_config_service.h"
#include "state/clock_provider.h"

const state::Provider<QString> baseUrlProvider([](state::Ref ref) {
    return AppConfig::chooseBaseUrl(
        ref.read(remoteConfigServiceProvider)->remoteConfig().getString(QStringLiteral("base_url")));
});

const state::Provider<HttpClientSettings> httpClientSettingsProvider([](state::Ref) { return HttpClientSettings{}; });

namespace {

// Every consumer this container made. The container's end is the end of
// their requests: a request in flight keeps its consumer alive after every
// provider let go of it, so only this, kept alive to the end, still knows
// them then.
class ContainerConsumers {
public:
    void add(const std::shared_ptr<HttpConsumer> &consumer)
    {
        // Expired entries are pruned on each add, so the list grows only with consumers still
        // owned somewhere.
        std::erase_if(m_consumers, [](const std::weak_ptr<HttpConsumer> &held) { return held.expired(); });
        m_consumers.push_back(consumer);
    }
    void closeAll() const
    {
        // lock() skips consumers already destroyed; close() reaches only live ones.
        for (const std::weak_ptr<HttpConsumer> &held : m_consumers)
            if (const std::shared_ptr<HttpConsumer> consumer = held.lock())
                consumer->close();
    }

private:
    std::vector<std::weak_ptr<HttpConsumer>> m_consumers;
};

const state::Provider<std::shared_ptr<ContainerConsumers>> containerConsumersProvider(
    [](state::Ref ref) {
        auto consumers = std::make_shared<ContainerConsumers>();
        // Runs when the container disposes this kept-alive provider, which closes every registered
        // consumer still alive.
        ref.onDispose([consumers] { consumers->closeAll(); });
        return consumers;
    },
    state::Disposal::KeepAlive);

} // namespace

const state::Provider<std::shared_ptr<AppInterceptors>> interceptorProvider(
    [](state::Ref ref) { return std::make_shared<AppInterceptors>(ref); });

const state::Provider<std::shared_ptr<BaseConsumer>> consumerProvider([](state::Ref ref) -> std::shared_ptr<BaseConsumer> {
    auto client = std::make_unique<QNetworkAccessManager>();
    std::shared_ptr<Interceptor> interceptor = ref.watch(interceptorProvider);
    const QString baseUrl = ref.read(baseUrlProvider);
    auto consumer = std::make_shared<HttpConsumer>(std::move(client), std::vector{interceptor}, baseUrl,
                                                   ref.read(httpClientSettingsProvider), ref.read(state::clockProvider));
    // The registry keeps only a weak reference, so the shared_ptr returned here stays the owner.
    ref.read(containerConsumersProvider)->add(consumer);
    return consumer;
});

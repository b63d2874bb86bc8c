#include "core/providers/api_providers.h"

#include <QNetworkAccessManager>

#include "core/config/app_config.h"
#include "core/services/remote_config_service.h"
#include "state/clock_provider.h"

const state::Provider<QString> baseUrlProvider([](state::Ref ref) {
    return AppConfig::chooseBaseUrl(
        ref.read(remoteConfigServiceProvider)->remoteConfig().getString(QStringLiteral("base_url")));
});

const state::Provider<HttpClientSettings> httpClientSettingsProvider([](state::Ref) { return HttpClientSettings{}; });

const state::Provider<std::shared_ptr<AppInterceptors>> interceptorProvider(
    [](state::Ref ref) { return std::make_shared<AppInterceptors>(ref); });

const state::Provider<std::shared_ptr<BaseConsumer>> consumerProvider([](state::Ref ref) -> std::shared_ptr<BaseConsumer> {
    auto client = std::make_unique<QNetworkAccessManager>();
    std::shared_ptr<Interceptor> interceptor = ref.watch(interceptorProvider);
    const QString baseUrl = ref.read(baseUrlProvider);
    return std::make_shared<HttpConsumer>(std::move(client), std::vector{interceptor}, baseUrl,
                                          ref.read(httpClientSettingsProvider), ref.read(state::clockProvider));
});

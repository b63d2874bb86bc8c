#pragma once

#include <memory>

#include <QString>

#include "core/api/app_interceptors.h"
#include "core/api/base_consumer.h"
#include "core/api/http_consumer.h"
#include "state/providers.h"

// The backend base URL a new consumer uses: the remote configuration's
// "base_url" through AppConfig::chooseBaseUrl, so an empty or rejected value
// falls back to the built-in default.
extern const state::Provider<QString> baseUrlProvider;

// The client's time-outs and TLS set-up; tests override it.
extern const state::Provider<HttpClientSettings> httpClientSettingsProvider;

// A new AppInterceptors on each build, holding the provider's reference.
extern const state::Provider<std::shared_ptr<AppInterceptors>> interceptorProvider;

// The one BaseConsumer: a new client on each build, with the interceptor it
// watches and the base URL read (not watched) at that moment.
extern const state::Provider<std::shared_ptr<BaseConsumer>> consumerProvider;

#pragma once

#include "core/api/interceptor.h"
#include "state/ref.h"

// Puts the JSON, language and bearer-token headers on every request, prints
// one console line per request, response and error (in every build; never a
// header, token or body), and ends the session on a 401 to the token that is
// still current.
class AppInterceptors final : public Interceptor {
public:
    explicit AppInterceptors(state::Ref ref) : ref_(std::move(ref)) {}

    void onRequest(RequestOptions &options) override;
    void onResponse(const HttpResponse &response) override;
    void onError(const HttpException &error) override;

private:
    state::Ref ref_;
};

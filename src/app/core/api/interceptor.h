#pragma once

#include "core/api/http_exception.h"
#include "core/api/http_types.h"

// A hook on every request of a consumer. Returning hands the request,
// response or error on; onRequest may throw HttpException to fail the
// request before it is sent.
class Interceptor {
public:
    virtual ~Interceptor() = default;

    virtual void onRequest(RequestOptions &options) = 0;
    virtual void onResponse(const HttpResponse &response) = 0;
    virtual void onError(const HttpException &error) = 0;
};

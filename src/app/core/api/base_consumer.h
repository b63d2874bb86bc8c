#pragma once

#include <QCoroTask>
#include <QString>

#include "core/api/http_types.h"

// The HTTP operations every API class uses. Paths are absolute below the
// base URL ("/api/v1/..."). Each completes with the response or throws
// HttpException; nothing is caught or translated here.
class BaseConsumer {
public:
    virtual ~BaseConsumer() = default;

    virtual QCoro::Task<HttpResponse> get(QString path, QueryParameters queryParameters = {}) = 0;
    virtual QCoro::Task<HttpResponse> post(QString path, RequestBody body = {}, RequestHeaders headers = {}) = 0;
    virtual QCoro::Task<HttpResponse> put(QString path, RequestBody body = {}) = 0;
    // DELETE with a body.
    virtual QCoro::Task<HttpResponse> del(QString path, nlohmann::ordered_json data) = 0;
};

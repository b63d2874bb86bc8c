#pragma once

#include <QCoroTask>

#include "core/api/base_consumer.h"

namespace norvelanta::test {

// A consumer that answers every request at once with one status and body,
// without a network: for what an API class does with an answer once it is
// in (where it reads it, what it makes of it).
class CannedConsumer final : public BaseConsumer {
public:
    explicit CannedConsumer(nlohmann::ordered_json data, int status = 200) : m_data(std::move(data)), m_status(status) {}

    QCoro::Task<HttpResponse> get(QString path, QueryParameters query = {}) override
    {
        return answer(RequestOptions{QStringLiteral("GET"), std::move(path), std::move(query), {}, {}});
    }
    QCoro::Task<HttpResponse> post(QString path, RequestBody, RequestHeaders = {}) override
    {
        return answer(RequestOptions{QStringLiteral("POST"), std::move(path), {}, {}, {}});
    }
    QCoro::Task<HttpResponse> put(QString path, RequestBody) override
    {
        return answer(RequestOptions{QStringLiteral("PUT"), std::move(path), {}, {}, {}});
    }
    QCoro::Task<HttpResponse> del(QString path, nlohmann::ordered_json) override
    {
        return answer(RequestOptions{QStringLiteral("DELETE"), std::move(path), {}, {}, {}});
    }

    int answered() const { return m_answered; }

private:
    QCoro::Task<HttpResponse> answer(RequestOptions options)
    {
        ++m_answered;
        HttpResponse response{m_status, m_data, std::move(options)};
        co_return response;
    }

    nlohmann::ordered_json m_data;
    int m_status;
    int m_answered = 0;
};

} // namespace norvelanta::test

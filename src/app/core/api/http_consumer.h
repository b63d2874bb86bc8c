#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

#include <QSslConfiguration>

#include "core/api/base_consumer.h"
#include "core/api/interceptor.h"

class QNetworkAccessManager;

// How the consumer's client is set up.
struct HttpClientSettings {
    // Until the connection to the server stands and the request is out.
    std::chrono::milliseconds connectTimeout{60000};
    // Longest wait for the next piece of the answer once the request is out.
    std::chrono::milliseconds receiveTimeout{60000};
    // Empty: the platform's standard verification.
    std::optional<QSslConfiguration> sslConfiguration;

    bool operator==(const HttpClientSettings &) const = default;
};

// The one BaseConsumer: a QNetworkAccessManager for one base URL, with
// redirects left unfollowed, the two time-outs above, and its interceptors
// run in order on every request. Make it with std::make_shared: a request in
// flight keeps its consumer alive until it settles, and the consumer's
// replies die with it.
class HttpConsumer final : public BaseConsumer, public std::enable_shared_from_this<HttpConsumer> {
public:
    HttpConsumer(std::unique_ptr<QNetworkAccessManager> client, std::vector<std::shared_ptr<Interceptor>> interceptors,
                 QString baseUrl, HttpClientSettings settings = {});
    ~HttpConsumer() override;

    QCoro::Task<HttpResponse> get(QString path, QueryParameters queryParameters = {}) override;
    QCoro::Task<HttpResponse> post(QString path, RequestBody body = {}) override;
    QCoro::Task<HttpResponse> put(QString path, RequestBody body = {}) override;
    QCoro::Task<HttpResponse> del(QString path, nlohmann::ordered_json data) override;

    const QString &baseUrl() const { return baseUrl_; }

private:
    QCoro::Task<HttpResponse> send(RequestOptions options, RequestBody body);

    std::unique_ptr<QNetworkAccessManager> client_;
    std::vector<std::shared_ptr<Interceptor>> interceptors_;
    QString baseUrl_;
    HttpClientSettings settings_;
};

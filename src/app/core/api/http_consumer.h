#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

#include <QSslConfiguration>

#include "core/api/base_consumer.h"
#include "core/api/interceptor.h"
#include "state/clock.h"

class QNetworkAccessManager;

// How the consumer's client is set up.
struct HttpClientSettings {
    // Until the connection to the server stands and the request is out.
    // Zero: none.
    std::chrono::milliseconds connectTimeout{60000};
    // Longest wait for the next piece of the answer once the request is out.
    // Zero: none.
    std::chrono::milliseconds receiveTimeout{60000};
    // Longest the whole request may take, from sending to the last byte,
    // however steadily it comes; past it the request fails as a receive
    // time-out. Zero: none.
    std::chrono::milliseconds requestDeadline{std::chrono::minutes(3)};
    // The largest answer body read; a longer one (announced or arriving)
    // fails at once as HttpErrorKind::TooLarge without reading further.
    qint64 maxBodyBytes = 32LL * 1024 * 1024;
    // Empty: the platform's standard verification.
    std::optional<QSslConfiguration> sslConfiguration;

    bool operator==(const HttpClientSettings &) const = default;
};

// The one BaseConsumer: a QNetworkAccessManager for one base URL, with
// redirects left unfollowed, the time-outs, the deadline and the body limit
// above (the time-outs and the deadline on `clock`, the real one when none is given), and
// its interceptors run in order on every request. A header value holding a
// line break is refused before anything is sent. Make it with std::make_shared: a request in
// flight keeps its consumer alive until it settles, and the consumer's
// replies die with it.
class HttpConsumer final : public BaseConsumer, public std::enable_shared_from_this<HttpConsumer> {
public:
    HttpConsumer(std::unique_ptr<QNetworkAccessManager> client, std::vector<std::shared_ptr<Interceptor>> interceptors,
                 QString baseUrl, HttpClientSettings settings = {}, std::shared_ptr<state::Clock> clock = {});
    ~HttpConsumer() override;

    QCoro::Task<HttpResponse> get(QString path, QueryParameters queryParameters = {}) override;
    QCoro::Task<HttpResponse> post(QString path, RequestBody body = {}, RequestHeaders headers = {}) override;
    QCoro::Task<HttpResponse> put(QString path, RequestBody body = {}) override;
    QCoro::Task<HttpResponse> del(QString path, nlohmann::ordered_json data) override;

    const QString &baseUrl() const { return baseUrl_; }

    // Ends the run of this consumer: every reply still in flight is aborted
    // at once (each request fails as cancelled, unheard by the
    // interceptors), and no request is sent from then on. For a container
    // that ends: nobody is left to take the answers, and replies left
    // running would hold their connections, and their client, past it.
    void close();

private:
    struct ReplyWatch;

    QCoro::Task<HttpResponse> send(RequestOptions options, RequestBody body);
    // Tells the interceptors and gives the error back to be thrown.
    static HttpException failed(const std::vector<std::shared_ptr<Interceptor>> &interceptors, HttpException error);

    std::unique_ptr<QNetworkAccessManager> client_;
    std::vector<std::shared_ptr<Interceptor>> interceptors_;
    QString baseUrl_;
    HttpClientSettings settings_;
    std::shared_ptr<state::Clock> clock_;
    bool closed_ = false;
};

/*
 * Drives an HTTP consumer into failure conditions and checks the error kind each one maps to, the
 * failure code and message ErrorHandler derives from it and, for timeouts, that the failure comes
 * well before the other, longer timeout. A fixture Server scripts stalled, delayed, dropped and
 * HTTPS replies, while FullBacklog makes a loopback port where a connect never completes, so a
 * connect timeout needs no outside network. failureOf runs a request and returns the HttpException
 * it threw, treating success as a test error.
 */
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QNetworkAccessManager>

#include <gtest/gtest.h>

#include "api_test_support.h"
#include "core/api/error_handler.h"
#include "core/api/http_exception.h"
#include "support/log_capture.h"
#include "support/qt_fixture.h"
#include "support/run_task.h"

using namespace std::chrono_literals;
using norvelanta::fixture::Reply;
using norvelanta::fixture::Scheme;
using norvelanta::fixture::Server;
using norvelanta::test::runTask;

namespace {

// A loopback port that listens but never accepts, with its accept queue
// filled: the kernel drops further SYNs, so a connect there never completes.
class FullBacklog {
public:
    FullBacklog()
    {
        // Any failure in bind, listen or getsockname leaves port_ at 0, which the test asserts on
        // before relying on the port.
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(listener_, reinterpret_cast<sockaddr *>(&address), length) != 0 || ::listen(listener_, 0) != 0
            || ::getsockname(listener_, reinterpret_cast<sockaddr *>(&address), &length) != 0)
            return;
        port_ = ntohs(address.sin_port);
        // Non-blocking connects that are never accepted, to fill the zero-length accept queue;
        // their descriptors stay open until destruction.
        for (int i = 0; i < 8; ++i)
            fillers_.push_back(connectNonBlocking());
    }
    ~FullBacklog()
    {
        for (int fd : fillers_)
            ::close(fd);
        ::close(listener_);
    }

    int port() const { return port_; }

    // True when a further connect indeed hangs, so a test relying on it is
    // honest.
    bool connectHangs() const
    {
        const int fd = connectNonBlocking();
        pollfd p{fd, POLLOUT, 0};
        // Waits up to 300 ms for the socket to become writable; 0 means the wait timed out with
        // the connect still pending, while a connected or refused socket reports ready.
        const int ready = ::poll(&p, 1, 300);
        ::close(fd);
        return ready == 0;
    }

private:
    // The result of connect is ignored: on a non-blocking socket it returns at once with the
    // connect in progress.
    int connectNonBlocking() const
    {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        ::fcntl(fd, F_SETFL, O_NONBLOCK);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(port_);
        ::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address);
        return fd;
    }

    int listener_ = -1;
    int port_ = 0;
    std::vector<int> fillers_;
};

HttpException failureOf(QCoro::Task<HttpResponse> task)
{
    try {
        // Bounded by 10 s so a hung request fails the test rather than stalling it.
        runTask(std::move(task), 10s);
    } catch (const HttpException &e) {
        return e;
    }
    throw std::logic_error("the request did not fail");
}

HttpClientSettings timeouts(std::chrono::milliseconds connect, std::chrono::milliseconds receive)
{
    HttpClientSettings s;
    s.connectTimeout = connect;
    s.receiveTimeout = receive;
    return s;
}

TEST(HttpFailures, StalledAnswerIsAReceiveTimeoutPrintedWithNullStatus)
{
    Server server;
    server.reply("GET", "/api/v1/slow", Reply::stalled());
    // Connect limit 5 s, receive limit 400 ms: finishing under 4000 ms shows the receive timeout
    // fired, not the connect one.
    api_test::Harness h(server, timeouts(5s, 400ms));

    LogCapture capture;
    QElapsedTimer clock;
    clock.start();
    const HttpException e = failureOf(h.consumer()->get(QStringLiteral("/api/v1/slow")));
    EXPECT_EQ(e.kind(), HttpErrorKind::ReceiveTimeout);
    EXPECT_FALSE(e.response());
    EXPECT_LT(clock.elapsed(), 4000);
    EXPECT_EQ(capture.count(QtInfoMsg, QStringLiteral("norvelanta.http")), 2);
    // With no response the logged status is null.
    EXPECT_EQ(capture.messages().back().text.toStdString(), "ERROR[null] => PATH: /api/v1/slow");
    EXPECT_EQ(ErrorHandler::handle(std::make_exception_ptr(e)).failure(), (Failure{-3, "انتهى وقت الاستلام"}));
}

TEST(HttpFailures, ConnectThatNeverCompletesIsAConnectTimeout)
{
    FullBacklog backlog;
    // A zero port means the backlog could not be set up.
    ASSERT_NE(backlog.port(), 0);
    if (!backlog.connectHangs())
        GTEST_SKIP() << "this kernel completes connects beyond a full accept queue";

    Server unused;  // only for the harness; the base URL points at the backlog
    // The harness gives the interceptor; the consumer below targets the backlog port instead of
    // the server.
    api_test::Harness h(unused, timeouts(400ms, 5s));
    // Reuses the harness's interceptor while pointing the base URL at the port where connects
    // hang.
    auto consumer = std::make_shared<HttpConsumer>(
        std::make_unique<QNetworkAccessManager>(), std::vector<std::shared_ptr<Interceptor>>{h.container.read(interceptorProvider)},
        QStringLiteral("http://127.0.0.1:%1").arg(backlog.port()), timeouts(400ms, 5s));

    QElapsedTimer clock;
    clock.start();
    const HttpException e = failureOf(consumer->get(QStringLiteral("/api/v1/site-setting")));
    EXPECT_EQ(e.kind(), HttpErrorKind::ConnectTimeout);
    EXPECT_LT(clock.elapsed(), 4000);
    EXPECT_EQ(ErrorHandler::handle(std::make_exception_ptr(e)).failure(), (Failure{-1, "انتهى وقت الاتصال"}));
}

TEST(HttpFailures, SlowAnswerAfterTheRequestIsOutIsNoConnectTimeout)
{
    Server server;
    Reply late = Reply::json(R"({"ok":true})");
    late.delay = 700ms;
    server.reply("GET", "/api/v1/late", late);
    // The 700 ms delay comes after the connection is made, so it counts against the 3 s receive
    // limit and not the 200 ms connect limit, and the request succeeds.
    api_test::Harness h(server, timeouts(200ms, 3s));

    const HttpResponse response = runTask(h.consumer()->get(QStringLiteral("/api/v1/late")), 10s);
    EXPECT_EQ(response.data.at("ok"), true);
}

TEST(HttpFailures, TransportFailuresAreConnectionErrors)
{
    Server server;
    server.reply("GET", "/api/v1/dropped", Reply::dropped());
    api_test::Harness h(server);

    // A body cut short is never a success.
    EXPECT_EQ(failureOf(h.consumer()->get(QStringLiteral("/api/v1/dropped"))).kind(), HttpErrorKind::ConnectionError);

    // Taken before stop so the consumer still targets the now closed port, making the next request
    // a refused connection.
    auto consumer = h.consumer();
    server.stop();  // nothing listens on the port any more
    const HttpException refused = failureOf(consumer->get(QStringLiteral("/api/v1/anything")));
    EXPECT_EQ(refused.kind(), HttpErrorKind::ConnectionError);
    EXPECT_EQ(ErrorHandler::handle(std::make_exception_ptr(refused)).failure(),
              (Failure{-6, "لا يوجد اتصال بالانترنت"}));
}

TEST(HttpFailures, UntrustedCertificateIsABadCertificateAndTrustedOneSucceeds)
{
    Server server(Scheme::Https);
    server.reply("GET", "/api/v1/site-setting", Reply::json(R"({"data":{}})"));

    // The default harness settings do not trust the server's certificate.
    api_test::Harness untrusted(server);
    const HttpException e = failureOf(untrusted.consumer()->get(QStringLiteral("/api/v1/site-setting")));
    EXPECT_EQ(e.kind(), HttpErrorKind::BadCertificate);
    EXPECT_EQ(ErrorHandler::handle(std::make_exception_ptr(e)).failure(), (Failure{-8, "خطأ غير معروف"}));

    HttpClientSettings trusting = api_test::Harness::quick();
    trusting.sslConfiguration = norvelanta::test::sslConfigurationTrusting(server);
    api_test::Harness trusted(server, trusting);
    EXPECT_EQ(runTask(trusted.consumer()->get(QStringLiteral("/api/v1/site-setting"))).statusCode, 200);
}

TEST(HttpFailures, UnreadableUploadFileFailsBeforeAnythingIsSent)
{
    Server server;
    api_test::Harness h(server);
    MultipartForm form;
    form.addFile(QStringLiteral("receipt"), QStringLiteral("/nonexistent/receipt.png"));

    const HttpException e = failureOf(h.consumer()->post(QStringLiteral("/api/v1/payment/checkout"), form));
    EXPECT_EQ(e.kind(), HttpErrorKind::Unknown);
    // Zero requests shows the unreadable file failed the call before anything reached the server.
    EXPECT_EQ(server.requestCount(), 0u);
}

} // namespace

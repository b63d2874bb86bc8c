#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSemaphore>
#include <QThreadPool>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <qcoro/qcorotimer.h>

#include "core/api/end_points.h"
#include "core/api/error_handler.h"
#include "core/api/http_exception.h"
#include "core/models/message.h"
#include "demo_backend.h"
#include "generated/l10n/app_localizations.h"
#include "support/api_test_support.h"
#include "support/hostile_json.h"
#include "support/log_capture.h"
#include "support/pool_hold.h"
#include "support/qt_fixture.h"
#include "support/run_task.h"
#include "support/wait_until.h"
#include "state/clock_provider.h"

using namespace std::chrono_literals;
using norvelanta::fixture::Reply;
using norvelanta::fixture::Scheme;
using norvelanta::fixture::Server;
using norvelanta::test::runTask;
using json = nlohmann::ordered_json;

namespace {

class HttpConsumerTest : public ::testing::Test {
protected:
    HttpResponse get(const QString &path, QueryParameters query = {})
    {
        return runTask(h.consumer()->get(path, std::move(query)));
    }

    Server server;
    api_test::Harness h{server};
};

TEST_F(HttpConsumerTest, WithoutSessionSendsJsonAndLanguageHeadersButNoAuthorization)
{
    server.reply("GET", "/api/v1/courses", Reply::json(R"({"data":[]})"));

    const HttpResponse response = get(QStringLiteral("/api/v1/courses"));

    EXPECT_EQ(response.statusCode, 200);
    EXPECT_EQ(response.data, json::parse(R"({"data":[]})"));
    const auto sent = *server.lastRequest();
    EXPECT_EQ(sent.method, "GET");
    EXPECT_EQ(sent.header("content-type"), "application/json");
    EXPECT_EQ(sent.header("accept"), "application/json");
    EXPECT_EQ(sent.header("lang"), "en");
    EXPECT_FALSE(sent.header("authorization"));
}

TEST_F(HttpConsumerTest, SessionTokenAndLanguageAreReadAtEachRequest)
{
    server.reply("GET", "/api/v1/my-courses", Reply::json("{}"));

    h.session().signIn(QStringLiteral("tok-1"));
    get(QStringLiteral("/api/v1/my-courses"));
    EXPECT_EQ(server.lastRequest()->header("authorization"), "Bearer tok-1");
    EXPECT_EQ(server.lastRequest()->header("lang"), "en");

    h.language().set(QStringLiteral("ar"));
    get(QStringLiteral("/api/v1/my-courses"));
    EXPECT_EQ(server.lastRequest()->header("lang"), "ar");

    h.session().signIn(QStringLiteral("tok-2"));
    get(QStringLiteral("/api/v1/my-courses"));
    EXPECT_EQ(server.lastRequest()->header("authorization"), "Bearer tok-2");
}

TEST_F(HttpConsumerTest, MultipartFormCarriesItsOwnContentTypeAndParts)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("avatar.png");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    const QByteArray png("\x89PNG\r\n\x1a\n\0\x01", 10);
    file.write(png);
    file.close();
    server.reply("PUT", "/api/v1/profile/update", Reply::json(R"({"message":"ok"})"));
    server.reply("POST", "/api/v1/payment/checkout", Reply::json(R"({"message":"ok"})"));

    MultipartForm form;
    form.addField(QStringLiteral("name"), QStringLiteral("عائشة"))
        .addFile(QStringLiteral("image"), path, {}, QStringLiteral("image/png"));
    runTask(h.consumer()->put(QStringLiteral("/api/v1/profile/update"), form));
    runTask(h.consumer()->post(QStringLiteral("/api/v1/payment/checkout"), form));

    for (const auto &sent : server.requests()) {
        SCOPED_TRACE(sent.method);
        const std::string type = sent.header("content-type").value_or("");
        EXPECT_EQ(type.rfind("multipart/form-data; boundary=", 0), 0u) << type;
        EXPECT_EQ(sent.headerValues("content-type").size(), 1u);
        ASSERT_EQ(sent.parts.size(), 2u);
        EXPECT_EQ(sent.parts[0].name, "name");
        EXPECT_EQ(sent.parts[0].content, "عائشة");
        EXPECT_EQ(sent.parts[1].name, "image");
        EXPECT_EQ(sent.parts[1].filename, "avatar.png");
        EXPECT_EQ(sent.parts[1].contentType, "image/png");
        EXPECT_EQ(sent.parts[1].content, png.toStdString());
        EXPECT_EQ(sent.header("lang"), "en");
    }
}

TEST_F(HttpConsumerTest, JsonBodiesKeepKeyOrderAndDeleteCarriesItsBody)
{
    server.reply("POST", "/api/v1/login", Reply::json("{}"));
    server.reply("DELETE", "/api/v1/profile/delete-account", Reply::json(R"({"message":"bye"})"));

    json body;
    body["zeta"] = "ç";
    body["alpha"] = 1;
    body["list"] = json::array({true, nullptr});
    runTask(h.consumer()->post(QStringLiteral("/api/v1/login"), body));
    EXPECT_EQ(server.lastRequest()->body, R"({"zeta":"ç","alpha":1,"list":[true,null]})");

    const HttpResponse deleted =
        runTask(h.consumer()->del(QStringLiteral("/api/v1/profile/delete-account"), json{{"password", "x"}}));
    const auto sent = *server.lastRequest();
    EXPECT_EQ(sent.method, "DELETE");
    EXPECT_EQ(sent.body, R"({"password":"x"})");
    EXPECT_EQ(sent.header("content-type"), "application/json");
    EXPECT_EQ(deleted.data.at("message"), "bye");
}

TEST_F(HttpConsumerTest, QueryParametersEncodeBareKeysIndexedListsAndReservedCharacters)
{
    server.reply("GET", "/api/v1/courses", Reply::json("{}"));

    json query;
    query["page"] = 2;
    query["search"] = "a+b c&d=é";
    query["has_discount"] = nullptr;
    query["universities"] = json::array({3, 4});
    query["colleges"] = json::array();
    query["price"] = 9.5;
    query["free"] = false;
    get(QStringLiteral("/api/v1/courses"), query);

    const auto sent = *server.lastRequest();
    EXPECT_EQ(sent.query,
              "page=2&search=a%2Bb%20c%26d%3D%C3%A9&has_discount&universities[0]=3&universities[1]=4&price=9.5&free=false");
    EXPECT_EQ(sent.queryValue("search"), "a+b c&d=é");
}

TEST_F(HttpConsumerTest, PathWithItsOwnQueryIsSentAsBuilt)
{
    server.reply("GET", "/api/v1/payment/checkout/payment-methods", Reply::json("{}"));

    get(EndPoints::paymentMethods(QStringLiteral("fawaterak")));
    EXPECT_EQ(server.lastRequest()->query, "payment_slug=fawaterak");

    get(EndPoints::paymentMethods(QStringLiteral("x&admin=1")));
    EXPECT_EQ(server.lastRequest()->query, "payment_slug=x%26admin%3D1");
    EXPECT_EQ(server.lastRequest()->queryItems.size(), 1u);
}

TEST_F(HttpConsumerTest, SlugsReachTheServerAsOnePathSegment)
{
    // One route for every slug, answering with the segment it was handed.
    server.onPrefix("GET", "/api/v1/courses/show/", [](const norvelanta::fixture::Request &, const std::string &slug) {
        return Reply::json(json{{"slug", slug}}.dump());
    });

    EXPECT_EQ(get(EndPoints::courseShow(QStringLiteral("مقدمة في البرمجة"))).data.at("slug"), "مقدمة في البرمجة");
    EXPECT_EQ(server.lastRequest()->decodedPath, "/api/v1/courses/show/مقدمة في البرمجة");

    // The slashes stay inside the segment: the server sees no traversal.
    EXPECT_EQ(get(EndPoints::courseShow(QStringLiteral("a/../../../admin"))).data.at("slug"), "a/../../../admin");
    EXPECT_EQ(server.lastRequest()->path, "/api/v1/courses/show/a%2F..%2F..%2F..%2Fadmin");
}

TEST_F(HttpConsumerTest, OnlyStatusesFrom200To299Succeed)
{
    struct Case {
        int status;
        bool success;
    };
    for (const Case c : {Case{200, true}, Case{201, true}, Case{204, true}, Case{299, true}, Case{300, false},
                         Case{400, false}, Case{404, false}, Case{422, false}, Case{500, false},
                         Case{503, false}}) {
        SCOPED_TRACE(c.status);
        server.reply("GET", "/api/v1/status", Reply::json(c.status == 204 ? "" : R"({"message":"m"})", c.status));
        if (c.success) {
            EXPECT_EQ(get(QStringLiteral("/api/v1/status")).statusCode, c.status);
            continue;
        }
        try {
            get(QStringLiteral("/api/v1/status"));
            ADD_FAILURE() << "no failure";
        } catch (const HttpException &e) {
            EXPECT_EQ(e.kind(), HttpErrorKind::BadResponse);
            ASSERT_TRUE(e.response());
            EXPECT_EQ(e.response()->statusCode, c.status);
            EXPECT_EQ(e.response()->data, json::parse(R"({"message":"m"})"));
        }
    }
}

TEST_F(HttpConsumerTest, RedirectIsNotFollowed)
{
    server.reply("GET", "/api/v1/old", Reply::redirect(server.url("/api/v1/new"), 302));
    server.reply("GET", "/api/v1/new", Reply::json("{}"));

    try {
        get(QStringLiteral("/api/v1/old"));
        ADD_FAILURE() << "the redirect was followed";
    } catch (const HttpException &e) {
        EXPECT_EQ(e.kind(), HttpErrorKind::BadResponse);
        ASSERT_TRUE(e.response());
        EXPECT_EQ(e.response()->statusCode, 302);
    }
    EXPECT_EQ(server.requestCount(), 1u);
}

TEST_F(HttpConsumerTest, BodiesDecodeByContentType)
{
    server.reply("GET", "/api/v1/json", Reply::json(R"([1,"two"])"));
    server.reply("GET", "/api/v1/text", Reply::text("plain words"));
    server.reply("GET", "/api/v1/broken-json", Reply::json("{not json"));
    server.reply("GET", "/api/v1/empty", Reply::json("", 200));

    EXPECT_EQ(get(QStringLiteral("/api/v1/json")).data, json::parse(R"([1,"two"])"));
    EXPECT_EQ(get(QStringLiteral("/api/v1/text")).data, "plain words");
    EXPECT_EQ(get(QStringLiteral("/api/v1/broken-json")).data, "{not json");
    EXPECT_TRUE(get(QStringLiteral("/api/v1/empty")).data.is_null());
}

using norvelanta::test::PoolHold;

// A large body is read on a worker: with the pool held, the UI thread turns
// on after the reply ended and the answer waits for the pool; a small one
// is read at once.
TEST_F(HttpConsumerTest, ALargeBodyIsReadOnAWorker)
{
    struct Case {
        const char *name;
        std::size_t bytes;
        bool waitsForTheWorker;
    };
    const Case cases[] = {{"small", 1000, false}, {"large", 600 * 1024, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const json body{{"data", std::string(c.bytes, 'x')}};
        server.reply("GET", "/api/v1/big", Reply::json(body.dump()));
        auto client = std::make_unique<QNetworkAccessManager>();
        bool ended = false;
        QObject::connect(client.get(), &QNetworkAccessManager::finished, [&ended] { ended = true; });
        auto consumer = std::make_shared<HttpConsumer>(std::move(client), std::vector<std::shared_ptr<Interceptor>>{},
                                                       QString::fromStdString(server.baseUrl()),
                                                       api_test::Harness::patient());
        std::optional<HttpResponse> answer;
        auto ask = [](std::shared_ptr<HttpConsumer> from, std::optional<HttpResponse> &into) -> QCoro::Task<> {
            into = co_await from->get(QStringLiteral("/api/v1/big"));
        };

        PoolHold hold;
        (void)ask(consumer, answer);
        ASSERT_TRUE(norvelanta::test::waitUntil([&] { return ended; }));
        // The turns that resume the request after its reply.
        for (int turn = 0; turn < 10 && !answer; ++turn)
            QCoreApplication::processEvents();
        EXPECT_EQ(answer.has_value(), !c.waitsForTheWorker);
        hold.release();
        ASSERT_TRUE(norvelanta::test::waitUntil([&] { return answer.has_value(); }));
        EXPECT_EQ(answer->data, body);
    }
}


// A long answer is taken as it arrives, piece by piece, so that nothing of
// it is left in the reply to be copied out whole at its end (for tens of
// megabytes that copy held the window); every piece arrives once and in
// order, whether its length was announced or not.
TEST_F(HttpConsumerTest, ALongAnswerIsTakenAsItArrivesAndWhole)
{
    std::string text;
    for (int i = 0; text.size() < 3 * 1024 * 1024; ++i)
        text += std::to_string(i) + ',';
    const json body{{"data", text}};
    for (const bool chunked : {false, true}) {
        SCOPED_TRACE(chunked ? "chunked" : "announced");
        Reply reply = Reply::json(body.dump());
        reply.chunked = chunked;
        reply.pieceBytes = 7919;  // pieces that never line up with Qt's buffers
        server.reply("GET", "/api/v1/long", reply);
        auto client = std::make_unique<QNetworkAccessManager>();
        qint64 leftInTheReply = -1;
        QObject::connect(client.get(), &QNetworkAccessManager::finished,
                         [&leftInTheReply](QNetworkReply *finished) { leftInTheReply = finished->bytesAvailable(); });
        auto consumer = std::make_shared<HttpConsumer>(std::move(client), std::vector<std::shared_ptr<Interceptor>>{},
                                                       QString::fromStdString(server.baseUrl()),
                                                       api_test::Harness::patient());
        const HttpResponse response = runTask(consumer->get(QStringLiteral("/api/v1/long")), 60s);
        EXPECT_EQ(leftInTheReply, 0);
        EXPECT_TRUE(response.data == body);
    }
}
TEST_F(HttpConsumerTest, ConsoleLinesNameMethodStatusAndPathOnly)
{
    server.reply("GET", "/api/v1/ok", Reply::json(R"({"secret":"body-text"})"));
    server.reply("POST", "/api/v1/missing", Reply::json(R"({"message":"nope"})", 404));
    h.session().signIn(QStringLiteral("very-secret-token"));

    LogCapture capture;
    get(QStringLiteral("/api/v1/ok"), json{{"q", "query-text"}});
    EXPECT_THROW(runTask(h.consumer()->post(QStringLiteral("/api/v1/missing"), json{{"password", "pw-text"}})),
                 HttpException);

    std::vector<QString> lines;
    for (const auto &m : capture.messages()) {
        for (const char *leak : {"very-secret-token", "body-text", "pw-text", "query-text", "nope"})
            EXPECT_FALSE(m.text.contains(QLatin1String(leak))) << m.text.toStdString();
        if (m.category == QStringLiteral("norvelanta.http"))
            lines.push_back(m.text);
    }
    const std::vector<QString> expected{
        QStringLiteral("REQUEST[GET] => PATH: /api/v1/ok"),
        QStringLiteral("RESPONSE[200] => PATH: /api/v1/ok"),
        QStringLiteral("REQUEST[POST] => PATH: /api/v1/missing"),
        QStringLiteral("ERROR[404] => PATH: /api/v1/missing"),
    };
    EXPECT_EQ(lines, expected);
}

TEST_F(HttpConsumerTest, DemoBackendSiteSettingsLoadThroughTheConsumer)
{
    Server demo;
    norvelanta::demo::registerAllRoutes(demo);
    api_test::Harness app(demo);

    const HttpResponse response = runTask(app.consumer()->get(QStringLiteral("/api/v1/site-setting")));
    ASSERT_TRUE(response.data.is_object());
    const json &data = response.data.at("data");
    EXPECT_EQ(data.at("name"), "Norvelanta");
    EXPECT_EQ(data.begin().key(), "name");
    EXPECT_EQ(data.at("maintenance_mode"), false);
}

// Answers nested far deeper than any real one: read as unreadable, never
// parsed into a tree (which would overflow the stack when copied, compared
// or printed), and nothing of them copied when the failure travels.
TEST_F(HttpConsumerTest, DeeplyNestedAnswersFailAsUnreadable)
{
    AppLocalizations::load(QStringLiteral("ar"));  // the failure texts below are Arabic
    using norvelanta::test::deepArray;
    using norvelanta::test::deepObject;
    const std::string bodies[] = {
        R"({"data":)" + deepArray(20000) + R"(,"message":"m"})",
        R"({"data":)" + deepObject(20000) + R"(,"message":"m"})",
        deepArray(20000),
    };
    for (const std::string &body : bodies) {
        SCOPED_TRACE(body.substr(0, 30));
        server.reply("GET", "/api/v1/ok", Reply::json(body));
        server.reply("GET", "/api/v1/failed", Reply::json(body, 500));

        // A success whose body cannot be read: its reader fails, -7.
        const HttpResponse response = get(QStringLiteral("/api/v1/ok"));
        EXPECT_TRUE(response.data.is_string());
        try {
            MessageResponse::fromJson(response.data);
            ADD_FAILURE() << "read";
        } catch (...) {
            EXPECT_EQ(ErrorHandler::handle(std::current_exception()).failure().code, -7);
        }

        // An error answer: the error-body rule, however often it is copied.
        std::exception_ptr failure;
        try {
            get(QStringLiteral("/api/v1/failed"));
        } catch (...) {
            failure = std::current_exception();
        }
        ASSERT_TRUE(failure);
        std::vector<std::exception_ptr> copies(50, failure);
        for (std::exception_ptr &copy : copies) {
            try {
                std::rethrow_exception(copy);
            } catch (const HttpException &e) {
                copy = std::make_exception_ptr(e);
            }
        }
        EXPECT_EQ(ErrorHandler::handle(copies.back()).failure(), (Failure{500, QStringLiteral("حدث خطأ ما")}));
    }
}

TEST_F(HttpConsumerTest, HeaderValuesWithALineBreakAreRefusedBeforeAnythingIsSent)
{
    server.reply("GET", "/api/v1/ok", Reply::json("{}"));
    for (const char *language : {"en\r\nX-Injected: yes", "en\nX-Injected: yes", "en\r"}) {
        SCOPED_TRACE(language);
        h.language().set(QString::fromLatin1(language));
        try {
            get(QStringLiteral("/api/v1/ok"));
            ADD_FAILURE() << "sent";
        } catch (const HttpException &e) {
            EXPECT_EQ(e.kind(), HttpErrorKind::Unknown);
            EXPECT_EQ(ErrorHandler::handle(std::make_exception_ptr(e)).failure().code, -7);
        }
    }
    EXPECT_EQ(server.requestCount(), 0u);
    h.language().set(QStringLiteral("ar"));
    EXPECT_EQ(get(QStringLiteral("/api/v1/ok")).statusCode, 200);
    EXPECT_EQ(server.lastRequest()->header("lang"), "ar");
}

TEST_F(HttpConsumerTest, ConsumerProviderBuildsANewClientWithTheBaseUrlOfThatMoment)
{
    auto first = h.consumer();
    EXPECT_EQ(std::static_pointer_cast<HttpConsumer>(first)->baseUrl(), QString::fromStdString(server.baseUrl()));
    EXPECT_EQ(h.consumer(), first);
    h.container.invalidate(interceptorProvider);
    EXPECT_NE(h.consumer(), first);
}

} // namespace

// Failures of the transport: time-outs, refused and broken connections,
// certificates.
namespace {

// A loopback port that listens but never accepts, with its accept queue
// filled: the kernel drops further SYNs, so a connect there never completes.
class FullBacklog {
public:
    FullBacklog()
    {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(listener_, reinterpret_cast<sockaddr *>(&address), length) != 0 || ::listen(listener_, 0) != 0
            || ::getsockname(listener_, reinterpret_cast<sockaddr *>(&address), &length) != 0)
            return;
        port_ = ntohs(address.sin_port);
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
        const int ready = ::poll(&p, 1, 300);
        ::close(fd);
        return ready == 0;
    }

private:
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

HttpException failureOf(QCoro::Task<HttpResponse> task, std::chrono::milliseconds limit = 10s)
{
    try {
        runTask(std::move(task), limit);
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
    AppLocalizations::load(QStringLiteral("ar"));  // the failure texts below are Arabic
    Server server;
    server.reply("GET", "/api/v1/slow", Reply::stalled());
    auto clock = std::make_shared<state::FakeClock>();
    HttpClientSettings settings = timeouts(1h, 400ms);
    settings.requestDeadline = 1h;
    api_test::Harness h(server, settings, {state::clockProvider.overrideWithValue(clock)});

    LogCapture capture;
    QCoro::Task<HttpResponse> request = h.consumer()->get(QStringLiteral("/api/v1/slow"));
    ASSERT_TRUE(runTask(norvelanta::test::untilRequests(server, 1)));
    // The receive time-out starts once the client has seen its request out,
    // which the test cannot see: time moves in steps until the request ends.
    std::chrono::milliseconds moved{0};
    ASSERT_TRUE(norvelanta::test::waitUntil([&] {
        clock->advance(100ms);
        moved += 100ms;
        return request.isReady();
    }));
    EXPECT_GE(moved, 400ms);
    const HttpException e = failureOf(std::move(request));
    EXPECT_EQ(e.kind(), HttpErrorKind::ReceiveTimeout);
    EXPECT_FALSE(e.response());
    EXPECT_EQ(capture.count(QtInfoMsg, QStringLiteral("norvelanta.http")), 2);
    EXPECT_EQ(capture.messages().back().text.toStdString(), "ERROR[null] => PATH: /api/v1/slow");
    EXPECT_EQ(ErrorHandler::handle(std::make_exception_ptr(e)).failure(), (Failure{-3, "انتهى وقت الاستلام"}));
    EXPECT_EQ(clock->activeTimers(), 0);
}

// The receive time-out bounds the wait for the next piece, not the whole
// answer: a body that keeps coming may take far longer.
TEST(HttpFailures, AnAnswerThatKeepsComingOutlastsTheReceiveTimeOut)
{
    Server server;
    Reply trickle = Reply::json(R"({"data":")" + std::string(2400, 'x') + R"("})");
    trickle.pieceBytes = 200;
    trickle.pieceInterval = 120ms;  // 13 pieces: about 1.5 s in all
    server.reply("GET", "/api/v1/slow", trickle);
    api_test::Harness h(server, timeouts(5s, 700ms));

    QElapsedTimer clock;
    clock.start();
    const HttpResponse response = runTask(h.consumer()->get(QStringLiteral("/api/v1/slow")), 20s);
    EXPECT_EQ(response.data.at("data").get<std::string>().size(), 2400u);
    EXPECT_GT(clock.elapsed(), 700);  // it did outlast the time-out
}

// The receive time-out restarts on every byte, so an answer that drips a
// byte at a time outlasts it; the deadline of the whole request, on the
// injected clock, ends it as a receive time-out. A request that settles in
// time leaves no deadline behind, and none is set when it is zero.
TEST(HttpFailures, AnAnswerThatDripsEndsAtTheRequestDeadline)
{
    Server server;
    Reply drip = Reply::json(R"({"data":")" + std::string(1200, 'x') + R"("})");
    drip.pieceBytes = 1;
    drip.pieceInterval = 50ms;  // a minute in all
    server.reply("GET", "/api/v1/drip", drip);
    server.reply("GET", "/api/v1/quick", Reply::json(R"({"ok":true})"));
    auto clock = std::make_shared<state::FakeClock>();
    // The idle time-outs, on the same clock, beyond the deadline.
    HttpClientSettings settings = timeouts(1h, 1h);
    settings.requestDeadline = 3min;
    api_test::Harness h(server, settings, {state::clockProvider.overrideWithValue(clock)});

    QCoro::Task<HttpResponse> request = h.consumer()->get(QStringLiteral("/api/v1/drip"));
    ASSERT_TRUE(runTask(norvelanta::test::untilRequests(server, 1)));
    clock->advance(3min - 1ms);
    ASSERT_TRUE(runTask(norvelanta::test::untilRequests(server, 1)));  // lets the loop turn
    EXPECT_FALSE(request.isReady());
    clock->advance(1ms);
    const HttpException e = failureOf(std::move(request));
    EXPECT_EQ(e.kind(), HttpErrorKind::ReceiveTimeout);
    EXPECT_EQ(ErrorHandler::handle(std::make_exception_ptr(e)).failure().code, -3);

    EXPECT_EQ(runTask(h.consumer()->get(QStringLiteral("/api/v1/quick"))).statusCode, 200);
    EXPECT_EQ(clock->activeTimers(), 0);

    // A few minutes unless set otherwise.
    EXPECT_EQ(HttpClientSettings{}.requestDeadline, 3min);
}

TEST(HttpFailures, AZeroRequestDeadlineSetsNone)
{
    Server server;
    server.reply("GET", "/api/v1/stalled", Reply::stalled(R"({"ok":true})"));
    auto clock = std::make_shared<state::FakeClock>();
    HttpClientSettings settings = timeouts(0ms, 0ms);  // none either
    settings.requestDeadline = 0ms;
    api_test::Harness h(server, settings, {state::clockProvider.overrideWithValue(clock)});

    QCoro::Task<HttpResponse> request = h.consumer()->get(QStringLiteral("/api/v1/stalled"));
    ASSERT_TRUE(runTask(norvelanta::test::untilRequests(server, 1)));
    EXPECT_EQ(clock->activeTimers(), 0);
    clock->advance(24h);
    server.releaseStalled();
    EXPECT_EQ(runTask(std::move(request), 30s).data.at("ok"), true);
}

// A body over the limit fails as soon as it is known to be, whether its
// length was announced or only its bytes tell, in many pieces or in one
// burst that ends the answer; one at the limit is read. The server gets to
// send little of a long one.
TEST(HttpFailures, AnAnswerOverTheBodyLimitFailsWithoutBeingReadOn)
{
    Server server;
    constexpr std::size_t limit = 64 * 1024;
    constexpr std::size_t huge = 256u * 1024 * 1024;
    const auto counted = [](Reply reply) {
        reply.sentBytes = std::make_shared<std::atomic<std::size_t>>(0);
        return reply;
    };
    const Reply announced = counted(Reply::generated(huge));
    const Reply streamed = counted(Reply::generated(huge, true));
    Reply failed = counted(Reply::generated(huge, true));
    failed.status = 500;
    Reply burst = Reply::generated(limit + 1, true);
    burst.pieceBytes = limit + 1;
    server.reply("GET", "/api/v1/announced", announced);
    server.reply("GET", "/api/v1/streamed", streamed);
    server.reply("GET", "/api/v1/error", failed);
    server.reply("GET", "/api/v1/burst", burst);
    server.reply("GET", "/api/v1/fits", Reply::generated(limit));
    server.reply("GET", "/api/v1/fits-streamed", Reply::generated(limit, true));
    HttpClientSettings settings = api_test::Harness::patient();
    settings.maxBodyBytes = limit;

    // Each case on a client of its own, so that none waits on a connection
    // the last one's abort is still closing. The wait is for the failure:
    // the limit only ends a test that hangs.
    for (const char *path : {"/api/v1/announced", "/api/v1/streamed", "/api/v1/error", "/api/v1/burst"}) {
        SCOPED_TRACE(path);
        api_test::Harness h(server, settings);
        const HttpException e = failureOf(h.consumer()->get(QString::fromLatin1(path)), 120s);
        EXPECT_EQ(e.kind(), HttpErrorKind::TooLarge);
        EXPECT_FALSE(e.response());
        EXPECT_EQ(ErrorHandler::handle(std::make_exception_ptr(e)).failure().code, -7);
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("too large")));
    }
    for (const Reply *reply : std::initializer_list<const Reply *>{&announced, &streamed, &failed})
        EXPECT_LT(reply->sentBytes->load(), huge / 8);
    api_test::Harness h(server, settings);
    for (const char *path : {"/api/v1/fits", "/api/v1/fits-streamed"}) {
        SCOPED_TRACE(path);
        const HttpResponse response = runTask(h.consumer()->get(QString::fromLatin1(path)), 120s);
        EXPECT_EQ(response.data.at("data").get<std::string>().size(), limit - 11);
    }
    // The default is generous: 32 MiB.
    EXPECT_EQ(HttpClientSettings{}.maxBodyBytes, 32LL * 1024 * 1024);
}

// The request may be the last holder of its consumer: when an answer over
// the limit ends it, the consumer, its client and the reply go with it. The
// reply must not be touched after that (it crashed most runs), so each case
// runs many times.
TEST(HttpFailures, AnAnswerOverTheLimitEndsCleanlyWhenTheRequestHoldsTheLastConsumer)
{
    Server server;
    constexpr std::size_t limit = 4 * 1024;
    server.reply("GET", "/api/v1/announced", Reply::generated(1024 * 1024));
    server.reply("GET", "/api/v1/streamed", Reply::generated(1024 * 1024, true));
    HttpClientSettings settings = api_test::Harness::patient();
    settings.maxBodyBytes = limit;
    api_test::Harness h(server, settings);

    for (const char *path : {"/api/v1/announced", "/api/v1/streamed"}) {
        SCOPED_TRACE(path);
        for (int run = 0; run < 20; ++run) {
            auto consumer = std::make_shared<HttpConsumer>(
                std::make_unique<QNetworkAccessManager>(),
                std::vector<std::shared_ptr<Interceptor>>{h.container.read(interceptorProvider)},
                QString::fromStdString(server.baseUrl()), settings);
            QCoro::Task<HttpResponse> request = consumer->get(QString::fromLatin1(path));
            consumer.reset();
            EXPECT_EQ(failureOf(std::move(request)).kind(), HttpErrorKind::TooLarge);
        }
    }
}

// The threads Qt's network clients run their connections on, by the name
// Qt gives them (cut to the kernel's 15 characters).
int networkClientThreads()
{
    int n = 0;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks.filePath(task + QStringLiteral("/comm")));
        if (comm.open(QIODevice::ReadOnly))
            n += comm.readAll().startsWith("QNetworkAccess");
    }
    return n;
}

// A request in flight keeps its consumer alive after every provider let go
// of it, but not past the container: when the container ends, the request
// ends with it, before the server answers, and fails as cancelled; its
// client and that client's thread go with it, and nothing of that run is
// logged into what follows.
TEST(HttpFailures, TheEndOfTheContainerEndsTheRequestsInFlight)
{
    Server server;
    server.reply("GET", "/api/v1/stalled", Reply::stalled(R"({"ok":true})"));
    const int threadsBefore = networkClientThreads();
    auto h = std::make_unique<api_test::Harness>(server);
    std::shared_ptr<BaseConsumer> consumer = h->consumer();
    QCoro::Task<HttpResponse> request = consumer->get(QStringLiteral("/api/v1/stalled"));
    ASSERT_TRUE(norvelanta::test::waitUntil([&] { return server.stalledCount() == 1; }));
    ASSERT_GT(networkClientThreads(), threadsBefore);

    LogCapture capture;
    h.reset();
    EXPECT_EQ(failureOf(std::move(request)).kind(), HttpErrorKind::Cancelled);
    // A reader still holding the consumer sends nothing more.
    EXPECT_EQ(failureOf(consumer->get(QStringLiteral("/api/v1/stalled"))).kind(), HttpErrorKind::Cancelled);
    EXPECT_EQ(server.requestCount(), 1u);
    consumer.reset();
    // A client left running kept its connection and thread to the end of
    // the program, and crashed its exit.
    EXPECT_TRUE(norvelanta::test::waitUntil([&] { return networkClientThreads() <= threadsBefore; }))
        << networkClientThreads() << " client threads against " << threadsBefore;
    server.releaseStalled();
    for (const LogCapture::Message &m : capture.messages())
        ADD_FAILURE() << m.text.toStdString();
}

TEST(HttpFailures, ConnectThatNeverCompletesIsAConnectTimeout)
{
    AppLocalizations::load(QStringLiteral("ar"));  // the failure texts below are Arabic
    FullBacklog backlog;
    ASSERT_NE(backlog.port(), 0);
    if (!backlog.connectHangs())
        GTEST_SKIP() << "this kernel completes connects beyond a full accept queue";

    Server unused;  // only for the harness; the base URL points at the backlog
    auto clock = std::make_shared<state::FakeClock>();
    api_test::Harness h(unused, timeouts(400ms, 1h));
    auto consumer = std::make_shared<HttpConsumer>(
        std::make_unique<QNetworkAccessManager>(), std::vector<std::shared_ptr<Interceptor>>{h.container.read(interceptorProvider)},
        QStringLiteral("http://127.0.0.1:%1").arg(backlog.port()), timeouts(400ms, 1h), clock);

    QCoro::Task<HttpResponse> request = consumer->get(QStringLiteral("/api/v1/site-setting"));
    clock->advance(399ms);
    runTask(QCoro::sleepFor(20ms));  // lets the loop turn
    EXPECT_FALSE(request.isReady());
    clock->advance(1ms);
    const HttpException e = failureOf(std::move(request));
    EXPECT_EQ(e.kind(), HttpErrorKind::ConnectTimeout);
    EXPECT_EQ(ErrorHandler::handle(std::make_exception_ptr(e)).failure(), (Failure{-1, "انتهى وقت الاتصال"}));
}

TEST(HttpFailures, SlowAnswerAfterTheRequestIsOutIsNoConnectTimeout)
{
    Server server;
    Reply late = Reply::json(R"({"ok":true})");
    late.delay = 700ms;
    server.reply("GET", "/api/v1/late", late);
    api_test::Harness h(server, timeouts(200ms, 3s));

    const HttpResponse response = runTask(h.consumer()->get(QStringLiteral("/api/v1/late")), 10s);
    EXPECT_EQ(response.data.at("ok"), true);
}

TEST(HttpFailures, TransportFailuresAreConnectionErrors)
{
    AppLocalizations::load(QStringLiteral("ar"));  // the failure texts below are Arabic
    Server server;
    server.reply("GET", "/api/v1/dropped", Reply::dropped());
    api_test::Harness h(server);

    // A body cut short is never a success.
    EXPECT_EQ(failureOf(h.consumer()->get(QStringLiteral("/api/v1/dropped"))).kind(), HttpErrorKind::ConnectionError);

    auto consumer = h.consumer();
    server.stop();  // nothing listens on the port any more
    const HttpException refused = failureOf(consumer->get(QStringLiteral("/api/v1/anything")));
    EXPECT_EQ(refused.kind(), HttpErrorKind::ConnectionError);
    EXPECT_EQ(ErrorHandler::handle(std::make_exception_ptr(refused)).failure(),
              (Failure{-6, "لا يوجد اتصال بالانترنت"}));
}

TEST(HttpFailures, UntrustedCertificateIsABadCertificateAndTrustedOneSucceeds)
{
    AppLocalizations::load(QStringLiteral("ar"));  // the failure texts below are Arabic
    Server server(Scheme::Https);
    server.reply("GET", "/api/v1/site-setting", Reply::json(R"({"data":{}})"));

    api_test::Harness untrusted(server);
    const HttpException e = failureOf(untrusted.consumer()->get(QStringLiteral("/api/v1/site-setting")));
    EXPECT_EQ(e.kind(), HttpErrorKind::BadCertificate);
    EXPECT_EQ(ErrorHandler::handle(std::make_exception_ptr(e)).failure(), (Failure{-8, "خطأ غير معروف"}));

    HttpClientSettings trusting = api_test::Harness::patient();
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
    EXPECT_EQ(server.requestCount(), 0u);
}

} // namespace

/*
 * Tests the fixture server that other tests run against, by sending it real QNetworkAccessManager
 * requests and checking both the client's Answer and what the server recorded. The requests cover
 * routing (exact, queued, handler and prefix routes, and 404 otherwise), the recorded request (raw
 * and decoded path and query, headers, body, multipart parts) and reply shaping (status, headers,
 * delay, stall, drop, redirect). It also covers HTTPS with the generated certificate, both trusted
 * and untrusted, and waiting for requests from another thread. Each request runs to completion
 * through runTask and finish before the next assertion.
 */
#include <chrono>
#include <memory>
#include <thread>

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QHttpMultiPart>
#include <QSslError>

#include <qcoro/qcorotimer.h>

#include "support/client.h"
#include "support/fixture_server.h"
#include "support/qt_fixture.h"
#include "support/run_task.h"

using namespace std::chrono_literals;
using norvelanta::fixture::NameValue;
using norvelanta::fixture::Reply;
using norvelanta::fixture::Scheme;
using norvelanta::fixture::Server;
using norvelanta::test::Answer;
using norvelanta::test::finish;
using norvelanta::test::runTask;
using norvelanta::test::serverUrl;

namespace {

// Each test gets a fresh Server and QNetworkAccessManager; members are destroyed in reverse order,
// so nam goes before the server it talks to.
class FixtureServerTest : public ::testing::Test {
protected:
    QNetworkRequest request(std::string_view pathAndQuery) const
    {
        return QNetworkRequest(serverUrl(server, pathAndQuery));
    }
    Answer get(std::string_view pathAndQuery) { return runTask(finish(nam.get(request(pathAndQuery)))); }

    Server server;
    QNetworkAccessManager nam;
};

TEST_F(FixtureServerTest, RecordsMethodPathQueryHeadersAndBody)
{
    server.reply("POST", "/api/v1/items", Reply::json(R"({"id":7})", 201));

    // The query mixes a repeated key, an encoded plus, an encoded space and a key with no value:
    // query keeps the raw text, while queryItems holds decoded pairs in order, duplicates
    // included, with flag given an empty value.
    QNetworkRequest req = request("/api/v1/items?b=2&a=x%2By&a=%20z&flag");
    req.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
    req.setRawHeader("Authorization", "Bearer abc");
    const Answer answer = runTask(finish(nam.post(req, QByteArray(R"({"name":"Ada"})"))));

    EXPECT_EQ(answer.status, 201);
    EXPECT_EQ(answer.body, R"({"id":7})");
    ASSERT_EQ(server.requestCount(), 1u);
    const auto recorded = *server.lastRequest();
    EXPECT_EQ(recorded.method, "POST");
    EXPECT_EQ(recorded.path, "/api/v1/items");
    EXPECT_EQ(recorded.query, "b=2&a=x%2By&a=%20z&flag");
    const std::vector<NameValue> items{{"b", "2"}, {"a", "x+y"}, {"a", " z"}, {"flag", ""}};
    EXPECT_EQ(recorded.queryItems, items);
    EXPECT_EQ(recorded.queryValues("a"), (std::vector<std::string>{"x+y", " z"}));
    // Header lookup ignores case, and REMOTE_ADDR is absent because only headers the client sent
    // are recorded.
    EXPECT_EQ(recorded.header("authorization"), "Bearer abc");
    EXPECT_EQ(recorded.header("Content-Type"), "application/json");
    EXPECT_FALSE(recorded.header("REMOTE_ADDR"));
    EXPECT_EQ(recorded.body, R"({"name":"Ada"})");
}

TEST_F(FixtureServerTest, RecordsMultipartParts)
{
    server.reply("POST", "/upload", Reply::json("{}"));

    auto *multi = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    QHttpPart title;
    title.setHeader(QNetworkRequest::ContentDispositionHeader, R"(form-data; name="title")");
    title.setBody("My photo");
    QHttpPart file;
    file.setHeader(QNetworkRequest::ContentDispositionHeader, R"(form-data; name="avatar"; filename="a.png")");
    file.setHeader(QNetworkRequest::ContentTypeHeader, "image/png");
    // The length is passed explicitly because the bytes hold an embedded zero, where a C-string
    // constructor would stop.
    const QByteArray png("\x89PNG\r\n\x1a\n\0\x01", 10);
    file.setBody(png);
    multi->append(title);
    multi->append(file);

    QNetworkReply *reply = nam.post(request("/upload"), multi);
    // Parenting the multipart to the reply deletes it with the reply, after the upload has read
    // it.
    multi->setParent(reply);
    const Answer answer = runTask(finish(reply));

    EXPECT_EQ(answer.status, 200);
    const auto recorded = *server.lastRequest();
    ASSERT_EQ(recorded.parts.size(), 2u);
    EXPECT_EQ(recorded.parts[0].name, "title");
    EXPECT_EQ(recorded.parts[0].filename, "");
    EXPECT_EQ(recorded.parts[0].content, "My photo");
    EXPECT_EQ(recorded.parts[1].name, "avatar");
    EXPECT_EQ(recorded.parts[1].filename, "a.png");
    EXPECT_EQ(recorded.parts[1].contentType, "image/png");
    EXPECT_EQ(recorded.parts[1].content, png.toStdString());
    // part returns a pointer into parts, so the test compares addresses rather than contents.
    EXPECT_EQ(recorded.part("avatar"), &recorded.parts[1]);
}

TEST_F(FixtureServerTest, AnswersWithStatusHeadersAndBody)
{
    Reply reply = Reply::json(R"({"message":"invalid","errors":{"email":["taken"]}})", 422);
    reply.headers.emplace_back("X-Request-Id", "r-1");
    server.reply("GET", "/form", reply);
    server.reply("GET", "/page", Reply::text("hello"));

    const Answer invalid = get("/form");
    EXPECT_EQ(invalid.status, 422);
    EXPECT_EQ(invalid.body, R"({"message":"invalid","errors":{"email":["taken"]}})");
    EXPECT_EQ(invalid.contentType, "application/json");
    EXPECT_EQ(invalid.header("X-Request-Id"), "r-1");

    const Answer page = get("/page");
    EXPECT_EQ(page.status, 200);
    EXPECT_EQ(page.body, "hello");
    EXPECT_EQ(page.contentType, "text/plain; charset=utf-8");

    // A path with no route gets a JSON 404 whose body names the path.
    const Answer unknown = get("/nowhere");
    EXPECT_EQ(unknown.status, 404);
    EXPECT_EQ(unknown.contentType, "application/json");
    EXPECT_NE(unknown.body.indexOf("/nowhere"), -1);
}

TEST_F(FixtureServerTest, ReplyQueueAnswersInTurnThenFallsBack)
{
    // The queue answers once per entry in order; the third GET at /next finds it empty and gets a
    // 404.
    server.replyQueue("GET", "/next", {Reply::json("1", 500), Reply::json("2")});
    server.on("GET", "/echo", [](const norvelanta::fixture::Request &r) {
        return Reply::text(r.queryValue("q").value_or("none"));
    });

    EXPECT_EQ(get("/next").status, 500);
    EXPECT_EQ(get("/next").body, "2");
    EXPECT_EQ(get("/next").status, 404);
    // queryValue decodes "+" in the query to a space.
    EXPECT_EQ(get("/echo?q=a+b").body, "a b");

    // A route matches the path as sent or its decoded form.
    server.reply("GET", "/files/a b", Reply::text("file"));
    // path stays as sent, while decodedPath is what matched the route.
    EXPECT_EQ(get("/files/a%20b").body, "file");
    EXPECT_EQ(server.lastRequest()->path, "/files/a%20b");
    EXPECT_EQ(server.lastRequest()->decodedPath, "/files/a b");
}

TEST_F(FixtureServerTest, DelaysTheAnswer)
{
    Reply slow = Reply::json("{}");
    slow.delay = 200ms;
    server.reply("GET", "/slow", slow);

    QElapsedTimer clock;
    clock.start();
    const Answer answer = get("/slow");
    EXPECT_EQ(answer.status, 200);
    // The bound sits a few milliseconds under the 200 ms delay, to allow for timer rounding.
    EXPECT_GE(clock.elapsed(), 195);
}

TEST_F(FixtureServerTest, StallsUntilReleased)
{
    server.reply("GET", "/held", Reply::stalled(R"({"ok":true})"));

    // A coroutine keeps the request in flight while the test looks at it: untilRequests waits
    // until the server has seen it, and the 100 ms sleep gives any early answer time to arrive
    // before the reply is checked as still unfinished.
    const Answer answer = runTask([this]() -> QCoro::Task<Answer> {
        QNetworkReply *reply = nam.get(request("/held"));
        EXPECT_TRUE(co_await norvelanta::test::untilRequests(server, 1));
        co_await QCoro::sleepFor(100ms);
        EXPECT_FALSE(reply->isFinished());
        server.releaseStalled();
        co_return co_await finish(reply);
    }());

    EXPECT_EQ(answer.status, 200);
    EXPECT_EQ(answer.body, R"({"ok":true})");
    EXPECT_EQ(server.stalledCount(), 0u);
}

TEST_F(FixtureServerTest, StopsPromptlyWithStalledRequests)
{
    // Held by unique_ptr so the server can be destroyed while a request is still stalled in it.
    auto held = std::make_unique<Server>();
    held->reply("GET", "/held", Reply::stalled());

    const Answer answer = runTask([&]() -> QCoro::Task<Answer> {
        QNetworkReply *reply = nam.get(QNetworkRequest(serverUrl(*held, "/held")));
        EXPECT_TRUE(co_await norvelanta::test::untilRequests(*held, 1));
        QElapsedTimer clock;
        clock.start();
        // Destroying the server must close the stalled connection within a second, and the client
        // then sees an error instead of an answer.
        held.reset();
        EXPECT_LT(clock.elapsed(), 1000);
        co_return co_await finish(reply);
    }());

    EXPECT_NE(answer.error, QNetworkReply::NoError);
}

TEST_F(FixtureServerTest, DropIsAnErrorForTheClient)
{
    // A dropped reply closes the connection without answering; the request is still counted as
    // received.
    server.reply("GET", "/broken", Reply::dropped());

    const Answer answer = get("/broken");
    EXPECT_NE(answer.error, QNetworkReply::NoError);
    EXPECT_EQ(server.requestCount(), 1u);
}

TEST_F(FixtureServerTest, ClientFollowsRedirects)
{
    server.reply("GET", "/old", Reply::redirect("/new", 301));
    // One relative 301 and one absolute 307, so both redirect forms are followed to /new.
    server.reply("GET", "/moved", Reply::redirect(server.url("/new"), 307));
    server.reply("GET", "/new", Reply::json(R"({"here":true})"));

    for (const char *from : {"/old", "/moved"}) {
        server.clearRequests();
        const Answer answer = get(from);
        EXPECT_EQ(answer.status, 200) << from;
        EXPECT_EQ(answer.body, R"({"here":true})") << from;
        EXPECT_EQ(answer.url.path(), "/new") << from;
        // Qt 6.4, following a redirect, now and then sends the first request
        // a second time on the same connection, so the count is not exact.
        const auto seen = server.requests();
        ASSERT_GE(seen.size(), 2u) << from;
        EXPECT_EQ(seen.front().path, from);
        std::size_t atNew = 0;
        for (const auto &r : seen) {
            atNew += r.path == "/new";
            EXPECT_TRUE(r.path == from || r.path == "/new") << r.path;
        }
        // Whatever the repeats of the first request, /new is reached exactly once and the first
        // recorded request is the original path.
        EXPECT_EQ(atNew, 1u) << from;
    }
}

TEST_F(FixtureServerTest, PrefixRouteHandsOverItsOneSegmentDecoded)
{
    server.onPrefix("GET", "/api/v1/courses/show/",
                    [](const norvelanta::fixture::Request &, const std::string &segment) { return Reply::text(segment); });
    // Each path's segment is percent-decoded, but "+" stays literal because only a query treats it
    // as a space; an encoded slash becomes part of the segment, the query is left out, and a lone
    // "%" that is not a valid escape is passed through unchanged.
    const std::pair<const char *, std::string> rows[] = {
        {"/api/v1/courses/show/intro", "intro"},
        {"/api/v1/courses/show/intro%20to%20c%2B%2B", "intro to c++"},
        {"/api/v1/courses/show/a+b", "a+b"},
        {"/api/v1/courses/show/a%2Fb", "a/b"},
        {"/api/v1/courses/show/%D9%85%D9%82%D8%AF%D9%85%D8%A9", "مقدمة"},
        {"/api/v1/courses/show/intro?tab=reviews", "intro"},
        {"/api/v1/courses/show/50%", "50%"},
    };
    for (const auto &[path, segment] : rows) {
        SCOPED_TRACE(path);
        const Answer answer = get(path);
        EXPECT_EQ(answer.status, 200);
        EXPECT_EQ(answer.body.toStdString(), segment);
    }
}

TEST_F(FixtureServerTest, PrefixRouteTakesOnlyOneNonEmptySegmentAfterItsPrefix)
{
    server.onPrefix("GET", "/api/v1/courses/show/",
                    [](const norvelanta::fixture::Request &, const std::string &) { return Reply::json("{}"); });
    // None of these leaves exactly one non-empty segment right after the prefix: empty, no
    // trailing slash, two segments, a trailing slash, the prefix run into the name, a doubled
    // slash, or another path.
    for (const char *path : {"/api/v1/courses/show/", "/api/v1/courses/show", "/api/v1/courses/show/intro/reviews",
                             "/api/v1/courses/show/intro/", "/api/v1/courses/showintro",
                             "/api/v1/courses/show//intro", "/api/v1/courses/intro"}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(get(path).status, 404);
    }
    // Another method has routes of its own.
    EXPECT_EQ(runTask(finish(nam.post(request("/api/v1/courses/show/intro"), QByteArray("{}")))).status, 404);
    EXPECT_EQ(get("/api/v1/courses/show/intro").status, 200);
}

TEST_F(FixtureServerTest, ExactRoutesComeBeforePrefixRoutesAndALaterPrefixRouteReplaces)
{
    server.onPrefix("GET", "/api/v1/courses/show/",
                    [](const norvelanta::fixture::Request &, const std::string &) { return Reply::text("first"); });
    // Registering the same prefix again replaces the first handler, as the "prefix" body below
    // shows.
    server.onPrefix("GET", "/api/v1/courses/show/",
                    [](const norvelanta::fixture::Request &, const std::string &) { return Reply::text("prefix"); });
    server.reply("GET", "/api/v1/courses/show/featured", Reply::text("exact"));

    EXPECT_EQ(get("/api/v1/courses/show/featured").body, "exact");
    EXPECT_EQ(get("/api/v1/courses/show/other").body, "prefix");
    // A prefix without a trailing slash is refused with std::invalid_argument.
    EXPECT_THROW(server.onPrefix("GET", "/api/v1/courses/show",
                                 [](const norvelanta::fixture::Request &, const std::string &) { return Reply{}; }),
                 std::invalid_argument);
}

TEST(FixtureServerTls, AnswersWhenTheCertificateIsTrusted)
{
    Server server(Scheme::Https);
    server.reply("GET", "/secure", Reply::json(R"({"tls":true})"));
    // rfind from position 0 equals 0 only when baseUrl starts with that text, i.e. HTTPS on the
    // loopback address.
    EXPECT_EQ(server.baseUrl().rfind("https://127.0.0.1:", 0), 0u);
    ASSERT_NE(server.certificatePem().find("BEGIN CERTIFICATE"), std::string::npos);

    QNetworkAccessManager nam;
    for (const char *host : {"127.0.0.1", "localhost"}) {
        QUrl url = serverUrl(server, "/secure");
        url.setHost(host);
        QNetworkRequest req(url);
        req.setSslConfiguration(norvelanta::test::sslConfigurationTrusting(server));
        const Answer answer = runTask(finish(nam.get(req)));
        EXPECT_EQ(answer.error, QNetworkReply::NoError) << host;
        EXPECT_EQ(answer.body, R"({"tls":true})") << host;
    }
}

TEST(FixtureServerTls, IsRefusedWhenTheCertificateIsNotTrusted)
{
    Server server(Scheme::Https);
    server.reply("GET", "/secure", Reply::json("{}"));

    QNetworkAccessManager nam;
    const Answer answer = runTask(finish(nam.get(QNetworkRequest(serverUrl(server, "/secure")))));
    EXPECT_EQ(answer.error, QNetworkReply::SslHandshakeFailedError);
    // The handshake fails before the server reads any request, so it records none.
    EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(FixtureServerTest, WaitsForRequestsFromAnotherThread)
{
    server.reply("GET", "/a", Reply::json("{}"));
    bool arrived = false;
    // waitForRequests blocks this other thread while the main thread turns the event loop for the
    // two GETs; join happens before arrived is read, so the read sees the thread's write.
    std::thread waiter([&] { arrived = server.waitForRequests(2, 5s); });

    runTask([this]() -> QCoro::Task<> {
        co_await finish(nam.get(request("/a")));
        co_await finish(nam.get(request("/a")));
    }());
    waiter.join();

    EXPECT_TRUE(arrived);
    // Only two requests ever arrive, so a wait for three runs out after 50 ms and returns false.
    EXPECT_FALSE(server.waitForRequests(3, 50ms));
}

}  // namespace

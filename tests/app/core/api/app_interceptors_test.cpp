/*
 * Checks how an HTTP 401 answer ends the signed-in session. A 401 to the token currently in use
 * must clear that token and navigate to sign-in exactly once. A 401 without a session, a 403, a
 * late 401 to an older token, and a consumer whose providers were disposed mid-request must each
 * behave as the tests assert. The fixture counts sign-outs by listening to the session provider.
 * `failureOf` runs a request task to its end and passes its exception through `ErrorHandler`, so
 * each test compares the same `Failure` a screen would get. Each test stubs replies on `server`,
 * signs in through `h`, sends through `h.consumer()`, then inspects the token, `signOuts` and the
 * recorded router calls.
 */
#include <gtest/gtest.h>

#include "core/api/error_handler.h"
#include "core/api/http_exception.h"
#include "support/api_test_support.h"
#include "support/qt_fixture.h"
#include "support/run_task.h"

using namespace std::chrono_literals;
using norvelanta::fixture::Reply;
using norvelanta::fixture::Server;
using norvelanta::test::runTask;
using norvelanta::test::untilRequests;

using Call = norvelanta::test::RecordingRouter::Call;

namespace {

// Body served with the 401 in the expiry cases; its message becomes the failure's text, as in
// `Failure{401, "Unauthenticated."}`.
const char *expired = R"({"data":[],"message":"Unauthenticated."})";

class SessionExpiryTest : public ::testing::Test {
protected:
    // Fails with the 401 and hands back what the caller received.
    Failure failureOf(QCoro::Task<HttpResponse> task)
    {
        // Any exception is accepted and mapped, so the result is exactly what a caller's catch-all
        // would produce.
        try {
            runTask(std::move(task));
        } catch (...) {
            return ErrorHandler::handle(std::current_exception()).failure();
        }
        // A request that succeeds is a test failure, but a default `Failure` is still returned so
        // the calling test can go on.
        ADD_FAILURE() << "the request succeeded";
        return {};
    }

    int signOuts = 0;
    // Declared before `h` because members are built in declaration order and the harness is
    // constructed from this server; `sessionWatch` comes last because it listens through
    // `h.container`.
    Server server;
    api_test::Harness h{server};
    state::Subscription sessionWatch = h.container.listen(
        sessionNotifierProvider, [this](const SessionState *before, const SessionState &now) {
            // Counts only a transition from a state holding `authData` to one without it; the bool
            // adds 0 or 1, and a first notification with no previous state never counts.
            signOuts += before && before->authData && !now.authData;
        });
};

TEST_F(SessionExpiryTest, With401ToTheCurrentTokenTheSessionEndsOnceAndSignInBecomesTheStack)
{
    server.reply("GET", "/api/v1/my-courses", Reply::json(expired, 401));
    h.session().signIn(QStringLiteral("tok-1"));

    const Failure failure = failureOf(h.consumer()->get(QStringLiteral("/api/v1/my-courses")));

    EXPECT_EQ(failure, (Failure{401, "Unauthenticated."}));
    EXPECT_FALSE(h.token());
    EXPECT_EQ(signOuts, 1);
    // Over the pages open, kept for the same account's sign-in.
    EXPECT_EQ(h.router->targets(Call::GoKeepingAll), std::vector<QString>{QStringLiteral("/sign_in")});
    // Only the navigation that keeps all open pages is used: no plain go or push happens.
    EXPECT_TRUE(h.router->targets(Call::Go).empty());
    EXPECT_TRUE(h.router->targets(Call::Push).empty());
    // The ended session remembers the account it belonged to.
    EXPECT_EQ(h.container.read(endedSessionProvider)->account, std::optional<qint64>(1));
}

TEST_F(SessionExpiryTest, Without401OrWithoutTokenNothingChanges)
{
    server.reply("POST", "/api/v1/login", Reply::json(R"({"message":"Wrong credentials"})", 401));
    server.reply("GET", "/api/v1/forbidden", Reply::json(R"({"message":"no"})", 403));

    // Wrong credentials at sign-in: no session to end.
    EXPECT_EQ(failureOf(h.consumer()->post(QStringLiteral("/api/v1/login"))).code, 401);
    // The login 401 arrives before any sign-in, so there is no token to match and the router stays
    // untouched.
    EXPECT_TRUE(h.router->navigations().empty());

    h.session().signIn(QStringLiteral("tok-1"));
    EXPECT_EQ(failureOf(h.consumer()->get(QStringLiteral("/api/v1/forbidden"))).code, 403);
    // A 403 is not an expiry: the token survives.
    EXPECT_EQ(h.token(), QStringLiteral("tok-1"));
    EXPECT_TRUE(h.router->navigations().empty());
}

TEST_F(SessionExpiryTest, Late401ToAnOlderTokenLeavesTheNewerSessionAlone)
{
    Reply late = Reply::json(expired, 401);
    // The stalled reply is held until `releaseStalled`, so its 401 can be delivered after a later
    // sign-in.
    late.stall = true;
    server.reply("GET", "/api/v1/notifications", late);
    h.session().signIn(QStringLiteral("old"));

    auto pending = h.consumer()->get(QStringLiteral("/api/v1/notifications"));
    // Waits until the server has received the request, so it was sent with "old" before the token
    // changes.
    ASSERT_TRUE(runTask(untilRequests(server, 1)));
    h.session().signIn(QStringLiteral("new"));
    server.releaseStalled();

    EXPECT_EQ(failureOf(std::move(pending)).code, 401);
    EXPECT_EQ(h.token(), QStringLiteral("new"));
    // The 401 is judged against the token its request carried, not the current one, so the newer
    // session neither signs out nor navigates.
    EXPECT_EQ(signOuts, 0);
    EXPECT_TRUE(h.router->navigations().empty());
}

TEST_F(SessionExpiryTest, TwoSimultaneous401sEndTheSessionAndNavigateOnce)
{
    Reply late = Reply::json(expired, 401);
    late.stall = true;
    server.reply("GET", "/api/v1/a", late);
    // Both routes stall, so both requests are out with the same token before either 401 is
    // handled.
    server.reply("GET", "/api/v1/b", late);
    h.session().signIn(QStringLiteral("tok-1"));

    auto first = h.consumer()->get(QStringLiteral("/api/v1/a"));
    auto second = h.consumer()->get(QStringLiteral("/api/v1/b"));
    ASSERT_TRUE(runTask(untilRequests(server, 2)));
    server.releaseStalled();

    EXPECT_EQ(failureOf(std::move(first)).code, 401);
    EXPECT_EQ(failureOf(std::move(second)).code, 401);
    EXPECT_FALSE(h.token());
    EXPECT_EQ(signOuts, 1);
    // Two 401s still give one sign-out and one navigation; the second finds no session left to
    // end.
    EXPECT_EQ(h.router->targets(Call::GoKeepingAll).size(), 1u);
}

TEST_F(SessionExpiryTest, ConsumerHeldPastItsProvidersStillEndsTheSession)
{
    Reply late = Reply::json(expired, 401);
    late.stall = true;
    server.reply("GET", "/api/v1/my-courses", late);
    h.session().signIn(QStringLiteral("tok-1"));

    // A reader that took the consumer without listening: its providers go
    // while the request is in flight.
    auto consumer = h.consumer();
    // Dropping the harness's subscription lets the consumer's provider be disposed even though
    // `consumer` is still held here.
    h.consumerWatch = {};
    auto pending = consumer->get(QStringLiteral("/api/v1/my-courses"));
    ASSERT_TRUE(runTask(untilRequests(server, 1)));
    // Runs pending disposals now, so the provider is gone while the request is still in flight.
    h.container.flushDisposals();
    EXPECT_FALSE(h.container.exists(consumerProvider));
    server.releaseStalled();

    EXPECT_EQ(failureOf(std::move(pending)).code, 401);
    EXPECT_FALSE(h.token());
    EXPECT_EQ(h.router->targets(Call::GoKeepingAll).size(), 1u);

    // Once settled, the interceptor's provider is let go as well; a further
    // request through the orphaned consumer is refused, never sent bare.
    h.container.flushDisposals();
    EXPECT_FALSE(h.container.exists(interceptorProvider));
    // -2 is the code for a cancelled request; the orphaned consumer refuses the new request
    // instead of sending it without its interceptor.
    EXPECT_EQ(failureOf(consumer->get(QStringLiteral("/api/v1/my-courses"))).code, -2);
    // Still one request: the refused call never reached the server.
    EXPECT_EQ(server.requestCount(), 1u);
}

} // namespace

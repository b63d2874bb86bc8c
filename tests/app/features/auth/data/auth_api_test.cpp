/*
 * Tests AuthRepository against a local fixture server, with a signed-in session started before
 * each test. A table drives each auth call and checks the method, path, bearer token, JSON and
 * language headers, and the exact body sent. Calls that ignore the reply must accept any 2xx body.
 * Calls that read a message or auth data must fail with code -7 when no readable message comes
 * back. A 422 reply's message is carried into the thrown ErrorHandler's Failure.
 */
#include <functional>

#include <gtest/gtest.h>

#include "core/api/error_handler.h"
#include "support/accounts_test_support.h"
#include "support/fixture_server.h"
#include "support/run_task.h"

using accounts_test::Harness;
using accounts_test::Json;
using norvelanta::fixture::Reply;
using norvelanta::fixture::Server;
using norvelanta::test::runTask;

namespace {

// Started as the session token in SetUp, so every request must carry Bearer tok-api-1.
const QString kApiToken = QStringLiteral("tok-api-1");

using Call = std::function<QCoro::Task<void>(AuthRepository &)>;

// Turn tasks that return a value into Task<void> so every row fits Call; the result is awaited and
// thrown away, while any exception still propagates.
QCoro::Task<void> drop(QCoro::Task<MessageResponse> task) {
    co_await std::move(task);
}
QCoro::Task<void> drop(QCoro::Task<AuthResponse> task) {
    co_await std::move(task);
}

// Returns the failure code of the ErrorHandler the call throws. Other exceptions propagate, and a
// call that returns normally records a test failure and yields 0.
int failureCode(const std::function<void()> &run) {
    try {
        run();
    } catch (const ErrorHandler &error) {
        return error.failure().code;
    }
    ADD_FAILURE() << "expected an ErrorHandler";
    return 0;
}

class AuthAPITest : public ::testing::Test {
protected:
    // The session started here is what the authorization header check in the request table relies
    // on.
    void SetUp() override { h.session().startSession(AuthData{kApiToken, User::fromJson(accounts_test::userJson())}); }

    Server server;
    // Declared after server, so the server's base URL exists when the harness is built.
    Harness h{server.baseUrl()};
};

struct RequestCase {
    const char *method;
    const char *path;
    Call call;
    const char *body; // exactly as sent; empty for no body
    // The canned reply, so each call can finish and the request can be inspected.
    std::string answer;
};

TEST_F(AuthAPITest, EachCallSendsItsMethodPathHeadersAndBody) {
    const RequestCase cases[] = {
        {"POST", "/api/v1/login",
         [](AuthRepository &r) {
             return drop(r.login({"a@b.co", "pw", std::nullopt, "dev", std::nullopt}));
         },
         R"({"email":"a@b.co","password":"pw","device_id":"dev"})", accounts_test::loginAnswer("tok-api-1")},
        {"POST", "/api/v1/register",
         [](AuthRepository &r) {
             return drop(r.registerAccount({"Ann", "a@b.co", "pw", "pw", "+20", "100", std::nullopt, "dev"}));
         },
         R"({"name":"Ann","email":"a@b.co","password":"pw","password_confirmation":"pw","phone_key":"+20",)"
         R"("phone":"100","fcm_token":null,"device_id":"dev"})",
         R"({"message":"ok"})"},
        {"POST", "/api/v1/send/code", [](AuthRepository &r) { return drop(r.sendOTP({"a@b.co"})); },
         R"({"email":"a@b.co"})", R"({"message":"sent"})"},
        {"POST", "/api/v1/verify-code",
         [](AuthRepository &r) {
             return r.verifyOTP({"1234", "a@b.co"});
         },
         R"({"verification_code":"1234","email":"a@b.co"})", "{}"},
        {"POST", "/api/v1/reset/password",
         [](AuthRepository &r) {
             return r.resetPassword({"n", "n", "a@b.co"});
         },
         R"({"password":"n","password_confirmation":"n","email":"a@b.co"})", "{}"},
        {"PUT", "/api/v1/profile/update-password",
         [](AuthRepository &r) {
             return r.changePassword({"o", "n", "n"});
         },
         R"({"old_password":"o","new_password":"n","password_confirmation":"n"})", "{}"},
        {"DELETE", "/api/v1/profile/delete-account",
         [](AuthRepository &r) { return drop(r.deleteAccount({"secret"})); }, R"({"password":"secret"})",
         R"({"message":"deleted"})"},
        {"POST", "/api/v1/profile/logout", [](AuthRepository &r) { return r.logout(); }, "", "{}"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path);
        // Set per row, so each call gets its own answer and lastRequest then holds that call's
        // request.
        server.reply(c.method, c.path, Reply::json(c.answer));
        runTask(c.call(*h.repository()));
        const auto sent = server.lastRequest();
        ASSERT_TRUE(sent);
        EXPECT_EQ(sent->method, c.method);
        EXPECT_EQ(sent->path, c.path);
        EXPECT_EQ(sent->header("authorization"), "Bearer tok-api-1");
        EXPECT_EQ(sent->header("content-type"), "application/json");
        EXPECT_EQ(sent->header("accept"), "application/json");
        EXPECT_EQ(sent->header("lang"), "en");
        // Compared as exact strings, so key order and null fields such as fcm_token must match.
        EXPECT_EQ(sent->body, c.body);
    }
}

TEST_F(AuthAPITest, CallsThatReadNoAnswerSucceedOnAny2xxBody) {
    const Call calls[] = {
        [](AuthRepository &r) {
            return r.verifyOTP({"1234", "a@b.co"});
        },
        [](AuthRepository &r) {
            return r.resetPassword({"n", "n", "a@b.co"});
        },
        [](AuthRepository &r) {
            return r.changePassword({"o", "n", "n"});
        },
        [](AuthRepository &r) { return r.logout(); },
    };
    const char *routes[][2] = {{"POST", "/api/v1/verify-code"},
                               {"POST", "/api/v1/reset/password"},
                               {"PUT", "/api/v1/profile/update-password"},
                               {"POST", "/api/v1/profile/logout"}};
    // An empty 204, plain text, a JSON array, a JSON string with 201 and an object; each call must
    // accept all of them.
    const Reply answers[] = {Reply::text("", 204), Reply::text("Done"), Reply::json("[1,2]"),
                             Reply::json("\"ok\"", 201), Reply::json(R"({"status":true})")};
    // calls and routes are parallel arrays: index i pairs a call with its method and path.
    for (std::size_t i = 0; i < std::size(calls); ++i) {
        for (const Reply &answer : answers) {
            SCOPED_TRACE(std::string(routes[i][1]) + " answered " + std::to_string(answer.status) + " " + answer.body);
            server.reply(routes[i][0], routes[i][1], answer);
            EXPECT_NO_THROW(runTask(calls[i](*h.repository())));
        }
    }
}

TEST_F(AuthAPITest, AnswersWithoutAReadableMessageFailAsUnknown) {
    const std::pair<const char *, Call> calls[] = {
        {"/api/v1/register",
         [](AuthRepository &r) {
             return drop(r.registerAccount({"Ann", "a@b.co", "pw", "pw", "+20", "100", std::nullopt, "dev"}));
         }},
        {"/api/v1/send/code", [](AuthRepository &r) { return drop(r.sendOTP({"a@b.co"})); }},
        {"/api/v1/login",
         [](AuthRepository &r) {
             return drop(r.login({"a@b.co", "pw", std::nullopt, "dev", std::nullopt}));
         }},
    };
    // An empty object, a non-string message, non-JSON text and an array holding the word message;
    // none holds a message string.
    const Reply answers[] = {Reply::json("{}"), Reply::json(R"({"message":5})"), Reply::text("fine"),
                             Reply::json(R"(["message"])")};
    for (const auto &[path, call] : calls) {
        for (const Reply &answer : answers) {
            SCOPED_TRACE(std::string(path) + " answered " + answer.body);
            server.reply("POST", path, answer);
            // These tests expect -7 for every reply without a readable message.
            EXPECT_EQ(failureCode([&] { runTask(call(*h.repository())); }), -7);
        }
    }
    // delete-account is checked on its own because it uses DELETE, not POST; a data field alone
    // still gives no message.
    server.reply("DELETE", "/api/v1/profile/delete-account", Reply::json(R"({"data":"gone"})"));
    EXPECT_EQ(failureCode([&] { runTask(h.repository()->deleteAccount({"pw"})); }), -7);
}

TEST_F(AuthAPITest, MessageAnswersAreReadAndErrorAnswersCarryTheServersText) {
    server.reply("POST", "/api/v1/send/code", Reply::json(R"({"message":"Code sent"})"));
    EXPECT_EQ(runTask(h.repository()->sendOTP({"a@b.co"})).message, QStringLiteral("Code sent"));

    // A 422 with a message must come back as a Failure holding that status and the server's text,
    // not as -7.
    server.reply("DELETE", "/api/v1/profile/delete-account",
                 Reply::json(R"({"message":"The password is incorrect"})", 422));
    try {
        runTask(h.repository()->deleteAccount({"wrong"}));
        // Reached only if deleteAccount returned instead of throwing.
        FAIL() << "expected the 422";
    } catch (const ErrorHandler &error) {
        EXPECT_EQ(error.failure(), (Failure{422, QStringLiteral("The password is incorrect")}));
    }
}

} // namespace

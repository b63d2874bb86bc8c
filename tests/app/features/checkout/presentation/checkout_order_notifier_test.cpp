/*
 * Runs a free, an online and a manual order against a fixture server that answers with either an
 * enrolment or a 422 refusal, recording each state the order notifier publishes. Every notifier
 * must publish loading and then either the answer's message or the error's code. That way screens
 * that follow loading see the same sequence whichever way the course is paid for.
 */
#include <functional>
#include <string>
#include <vector>

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "core/api/error_handler.h"
#include "features/checkout/presentation/free_payment_notifier.h"
#include "features/checkout/presentation/manual_payment_notifier.h"
#include "features/checkout/presentation/online_payment_notifier.h"
#include "support/api_test_support.h"
#include "support/fixture_server.h"
#include "support/run_task.h"

using norvelanta::fixture::Reply;
using norvelanta::fixture::Server;
using norvelanta::test::runTask;

namespace {

using Value = CheckoutOrderNotifier::Value;

std::string describe(const Value &value)
{
    if (value.isLoading())
        return "loading";
    if (value.hasError())
        return "error " + std::to_string(value.errorAs<ErrorHandler>() ? value.errorAs<ErrorHandler>()->failure().code : 0);
    const std::optional<CheckoutResponse> *answer = value.valueOrNull();
    // valueOrNull yields a pointer to an optional, so both the pointer and the optional it holds
    // are checked before the message is read.
    return answer && *answer ? "answer " + (*answer)->message.toStdString() : "no answer";
}

// The states an order notifier publishes while one order is placed.
template <class Provider>
std::vector<std::string> statesOf(state::Container &container, const Provider &provider,
                                  const std::function<QCoro::Task<void>(typename Provider::NotifierType &)> &place)
{
    std::vector<std::string> seen;
    // The subscription is held in a local until the function returns, so states published while
    // the order runs are recorded; each call starts its own list.
    state::Subscription kept =
        container.listen(provider, [&seen](const Value *, const Value &next) { seen.push_back(describe(next)); });
    // runTask drives the order to completion before the recorded states are returned.
    runTask(place(container.notifier(provider)));
    return seen;
}

// Every order passes through loading, which the screens' loading dialog
// follows, to its answer or its error.
TEST(CheckoutOrderNotifiers, EveryOrderPassesThroughLoadingToItsOutcome)
{
    Server server;
    api_test::Harness h{server};
    h.session().signIn(QStringLiteral("tok-1"));
    QTemporaryDir dir;
    // The manual order sends a receipt file, so a small one is written in a temporary directory
    // that lasts for the test.
    const QString receipt = dir.filePath(QStringLiteral("receipt.png"));
    QFile file(receipt);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("\x89PNG\r\n\x1a\n");
    file.close();

    const struct {
        const char *name;
        Reply reply;
        std::vector<std::string> states;
    } outcomes[] = {
        {"accepted", Reply::json(R"({"success":true,"message":"Enrolled.","data":null})"),
         {"loading", "answer Enrolled."}},
        {"refused", Reply::json(R"({"message":"This course is not free."})", 422), {"loading", "error 422"}},
    };
    const QString slug = QStringLiteral("intro-c");
    for (const auto &outcome : outcomes) {
        SCOPED_TRACE(outcome.name);
        // All three notifiers post to this one path, so each outcome's reply serves every one of
        // them.
        server.reply("POST", "/api/v1/payment/checkout", outcome.reply);
        EXPECT_EQ(statesOf<state::NotifierProvider<FreePaymentNotifier>>(
                      h.container, freePaymentNotifierProvider,
                      [&](FreePaymentNotifier &n) { return n.submitPayment(slug, std::nullopt); }),
                  outcome.states)
            << "free";
        EXPECT_EQ(statesOf<state::NotifierProvider<OnlinePaymentNotifier>>(
                      h.container, onlinePaymentNotifierProvider,
                      [&](OnlinePaymentNotifier &n) { return n.submitPayment(std::nullopt, slug, 2, std::nullopt); }),
                  outcome.states)
            << "online";
        EXPECT_EQ(statesOf<state::NotifierProvider<ManualPaymentNotifier>>(
                      h.container, manualPaymentNotifierProvider,
                      [&](ManualPaymentNotifier &n) { return n.submitPayment(std::nullopt, slug, receipt); }),
                  outcome.states)
            << "manual";
    }
    // Two outcomes times three notifiers: six orders, each one request.
    EXPECT_EQ(server.requestCount(), 6u);
}

} // namespace

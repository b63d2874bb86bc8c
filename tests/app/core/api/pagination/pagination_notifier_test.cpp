/*
 * Drives PaginationNotifier end to end: ItemsNotifier fetches pages from the ItemsServer fixture,
 * and each test calls loadMoreData, refresh or search and checks the state left behind. The state
 * holds data, the whole list so far, and more, the last page fetched, each of which can be
 * loading, an error or a value, plus the search text. Per-request delays and failures on the
 * server let tests overlap calls and check that replies to superseded calls never land in the
 * state.
 */
#include <atomic>
#include <map>
#include <mutex>
#include <string>

#include <QCoroTimer>

#include <gtest/gtest.h>

#include "core/api/pagination/pagination_notifier.h"
#include "support/api_test_support.h"
#include "support/log_capture.h"
#include "support/run_task.h"

using norvelanta::fixture::Reply;
using norvelanta::fixture::Request;
using norvelanta::fixture::Server;
using norvelanta::test::runTask;
using json = nlohmann::ordered_json;
using namespace std::chrono_literals;

namespace {

using Ids = PaginatedList<qint64>;

// Loads "/api/v1/items" through the real consumer, sending the search text
// as "name" when there is one.
class ItemsNotifier final : public PaginationNotifier<qint64> {
protected:
    // The search text is read from the state when the page is requested, so a search has to store
    // its text before load runs for it to be sent. A reply that is not a valid page makes fromJson
    // throw.
    QCoro::Task<Page> load(int page) override
    {
        QueryParameters query = {{"page", page}};
        if (!state().search.isEmpty()) query["name"] = state().search.toStdString();
        const auto consumer = ref().read(consumerProvider);
        const HttpResponse response = co_await consumer->get(QStringLiteral("/api/v1/items"), std::move(query));
        co_return Page::fromJson(response.data, [](const json &item) { return jsonread::requiredInt(item, "id"); });
    }
};

const state::NotifierProvider<ItemsNotifier> itemsProvider;

// Three pages of ten ids. Ids tell the answers apart: page p, after the
// n-th answered request for page 1, with a search text of length l starts at
// n * 1000 + l * 100 + p * 10. Per-request delays and failures are set by
// key "page=P" or "name=S".
class ItemsServer {
public:
    ItemsServer()
    {
        server.on("GET", "/api/v1/items", [this](const Request &r) { return answer(r); });
    }

    void delay(const std::string &key, std::chrono::milliseconds ms)
    {
        // The maps are shared with answer, which reads them under the same mutex.
        std::lock_guard lock(mutex);
        delays[key] = ms;
    }
    void fail(const std::string &key, bool on = true)
    {
        std::lock_guard lock(mutex);
        failing[key] = on;
    }
    // Counts every recorded request for that page, failed ones included, so retries show up as
    // extra requests.
    std::size_t requestsFor(const std::string &page) const
    {
        std::size_t n = 0;
        for (const auto &r : server.requests()) n += r.queryValue("page") == page;
        return n;
    }

    Server server;

private:
    Reply answer(const Request &r)
    {
        const std::string page = r.queryValue("page").value_or("?");
        const std::string name = r.queryValue("name").value_or("");
        std::lock_guard lock(mutex);
        Reply reply;
        // Failures are checked before firstPages is counted, so a failed page 1 leaves the
        // thousands digit unchanged.
        if (failing["page=" + page] || (!name.empty() && failing["name=" + name])) {
            reply = Reply::json(R"({"message":"boom"})", 500);
        } else {
            if (page == "1") ++firstPages;
            const int p = std::stoi(page);
            json data = json::array();
            for (int i = 0; i < 10; ++i)
                data.push_back({{"id", firstPages * 1000 + static_cast<int>(name.size()) * 100 + p * 10 + i}});
            reply = Reply::json(json{{"data", data},
                                     {"meta", {{"current_page", p}, {"last_page", 3}, {"per_page", 10}, {"total", 30}}}}
                                    .dump());
        }
        // A request with a search text takes its delay only from its "name=" key. Failing replies
        // are delayed too, which lets a test hold a failing refresh open.
        const auto d = delays.find(name.empty() ? "page=" + page : "name=" + name);
        if (d != delays.end()) reply.delay = d->second;
        return reply;
    }

    std::mutex mutex;
    std::map<std::string, std::chrono::milliseconds> delays;
    std::map<std::string, bool> failing;
    // Counts successful page-1 answers and supplies the thousands digit of every id.
    int firstPages = 0;
};

// For example, ids(1010, 10) is 1010 through 1019, which is the first answer's page 1.
QList<qint64> ids(qint64 first, int count)
{
    QList<qint64> out;
    for (int i = 0; i < count; ++i) out.append(first + i);
    return out;
}

class PaginationNotifierTest : public ::testing::Test {
protected:
    using State = PaginatedState<qint64>;

    ItemsNotifier &notifier() { return h.container.notifier(itemsProvider); }
    State state() { return h.container.read(itemsProvider); }
    // Waits for the first load that the build started.
    void settle()
    {
        // Polls every 5 ms until data leaves loading, so it returns after an error as well as
        // after a page.
        runTask([](PaginationNotifierTest *self) -> QCoro::Task<> {
            while (self->state().data.isLoading()) co_await QCoro::sleepFor(5ms);
        }(this));
    }
    void start()
    {
        // Records every state the listener is given, so tests can see the loading state that came
        // before the first page.
        watch = h.container.listen(itemsProvider, [this](const State *, const State &next) { seen.push_back(next); }, true);
        settle();
    }
    // Valid only while data holds a value.
    QList<qint64> shown() { return state().data.value().data(); }

    ItemsServer items;
    // Members are built in declaration order, so items and its server exist before the harness is
    // given the server.
    api_test::Harness h{items.server};
    state::Subscription watch;
    std::vector<State> seen;
};

TEST_F(PaginationNotifierTest, FirstLoadShowsLoadingThenPageOne)
{
    start();
    ASSERT_GE(seen.size(), 2u);
    // The first state is loading with no value, while more already holds the initial empty last
    // page.
    EXPECT_TRUE(seen.front().data.isLoading());
    EXPECT_FALSE(seen.front().data.hasValue());
    EXPECT_EQ(seen.front().more, State::initial().more);
    const State s = state();
    EXPECT_EQ(shown(), ids(1010, 10));
    // After the first load, the single page is both the list and the last page fetched.
    EXPECT_EQ(s.more, s.data);
    EXPECT_EQ(items.server.lastRequest()->queryValue("page"), "1");
}

TEST_F(PaginationNotifierTest, LoadMoreRightAfterCreationSendsNothing)
{
    items.delay("page=1", 50ms);
    watch = h.container.listen(itemsProvider, [](const State *, const State &) {});
    // While page 1 is still in flight this sends nothing, so only the build's request reaches the
    // server.
    runTask(notifier().loadMoreData());
    settle();
    EXPECT_EQ(items.server.requestCount(), 1u);
    EXPECT_EQ(items.requestsFor("1"), 1u);
}

TEST_F(PaginationNotifierTest, FailedFirstLoadLeavesMoreAsTheEmptyLastPage)
{
    items.fail("page=1");
    start();
    EXPECT_TRUE(state().data.isError());
    EXPECT_FALSE(state().data.hasValue());
    // A failed first load leaves more as the initial last page, which reports no more pages, so
    // paging sends nothing.
    EXPECT_EQ(state().more, State::initial().more);
    runTask(notifier().loadMoreData());
    EXPECT_EQ(items.server.requestCount(), 1u);
}

TEST_F(PaginationNotifierTest, LoadMoreAppendsWithTheNewMetaUntilTheLastPage)
{
    start();
    runTask(notifier().loadMoreData());
    EXPECT_EQ(shown(), ids(1010, 10) + ids(1020, 10));
    // The list takes the meta of the newest page, while more holds only that page.
    EXPECT_EQ(state().data.value().meta().currentPage, 2);
    EXPECT_EQ(state().more.value().data(), ids(1020, 10));

    runTask(notifier().loadMoreData());
    EXPECT_EQ(shown().size(), 30);
    EXPECT_TRUE(state().more.value().hasNoMore());
    runTask(notifier().loadMoreData());
    // Past the last page nothing is asked for: three requests for three pages.
    EXPECT_EQ(items.server.requestCount(), 3u);
}

TEST_F(PaginationNotifierTest, SecondLoadMoreWhileOneRunsSendsNothing)
{
    start();
    items.delay("page=2", 100ms);
    auto first = notifier().loadMoreData();
    // While a page is in flight more is loading with no value, and a second call sends no second
    // page-2 request.
    EXPECT_TRUE(state().more.isLoading());
    EXPECT_FALSE(state().more.hasValue());
    runTask(notifier().loadMoreData());
    runTask(std::move(first));
    EXPECT_EQ(items.requestsFor("2"), 1u);
    EXPECT_EQ(shown().size(), 20);
}

TEST_F(PaginationNotifierTest, FailedLoadMoreKeepsItemsAndTheNextCallAsksForThatPageAgain)
{
    start();
    items.fail("page=2");
    runTask(notifier().loadMoreData());
    EXPECT_EQ(shown(), ids(1010, 10));
    // A failed page leaves the list as it was and puts the error in more. The error does not block
    // paging: the next call asks for page 2 again.
    EXPECT_TRUE(state().more.isError());
    runTask(notifier().loadMoreData());
    EXPECT_EQ(items.requestsFor("2"), 2u);
    EXPECT_EQ(shown(), ids(1010, 10));
    EXPECT_TRUE(state().more.isError());

    items.fail("page=2", false);
    runTask(notifier().loadMoreData());
    EXPECT_EQ(shown(), ids(1010, 10) + ids(1020, 10));
    EXPECT_TRUE(state().more.isData());
    // Retrying never goes back to page 1.
    EXPECT_EQ(items.requestsFor("1"), 1u);
    runTask(notifier().loadMoreData());
    EXPECT_EQ(shown(), ids(1010, 10) + ids(1020, 10) + ids(1030, 10));
}

TEST_F(PaginationNotifierTest, RefreshKeepsItemsWhileLoadingAndRestartsFromPageOne)
{
    start();
    runTask(notifier().loadMoreData());
    auto refreshing = notifier().refresh();
    // Refresh keeps the old items visible while data is loading.
    EXPECT_TRUE(state().data.isLoading());
    EXPECT_EQ(shown().size(), 20);
    runTask(std::move(refreshing));
    // The reply is the second answered page 1, so ids start at 2010, and the list is cut back to
    // that one page.
    EXPECT_EQ(shown(), ids(2010, 10));
    EXPECT_EQ(state().more, state().data);
}

TEST_F(PaginationNotifierTest, FailedRefreshWritesNothingAfterItsStart)
{
    start();
    runTask(notifier().loadMoreData());
    const State before = state();
    items.fail("page=1");
    {
        LogCapture log;
        runTask(notifier().refresh());
#ifndef NDEBUG
        // One critical log line in the norvelanta category, counted only in debug builds.
        EXPECT_EQ(log.count(QtCriticalMsg, QStringLiteral("norvelanta")), 1);
#endif
    }
    const State after = state();
    // The failed refresh leaves data loading with the old items and changes nothing else.
    EXPECT_TRUE(after.data.isLoading());
    EXPECT_EQ(after.data.value(), before.data.value());
    EXPECT_EQ(after.more, before.more);
    EXPECT_EQ(after.search, before.search);

    // The list it kept still pages on.
    runTask(notifier().loadMoreData());
    // Paging goes on from page 2 of the kept list, so page 3 is fetched. The thousands digit stays
    // 1 because the failed page 1 was not counted.
    EXPECT_EQ(shown(), ids(1010, 10) + ids(1020, 10) + ids(1030, 10));
}

TEST_F(PaginationNotifierTest, SearchStoresTextSendsItAndReplacesBothValues)
{
    start();
    auto searching = notifier().search(QStringLiteral("ab"));
    // The text is stored at once, and both values lose their items while loading.
    EXPECT_EQ(state().search, QStringLiteral("ab"));
    EXPECT_TRUE(state().data.isLoading() && !state().data.hasValue());
    EXPECT_TRUE(state().more.isLoading() && !state().more.hasValue());
    runTask(std::move(searching));
    EXPECT_EQ(items.server.lastRequest()->queryValue("name"), "ab");
    // Second successful page 1 with a search of length 2 gives 2210.
    EXPECT_EQ(shown(), ids(2210, 10));
    EXPECT_EQ(state().more, state().data);

    items.fail("name=zz");
    runTask(notifier().search(QStringLiteral("zz")));
    // A failed search puts the error in both values and keeps the new text.
    EXPECT_TRUE(state().data.isError());
    EXPECT_TRUE(state().more.isError());
    EXPECT_EQ(state().search, QStringLiteral("zz"));
}

TEST_F(PaginationNotifierTest, RefreshDuringNextPageDropsTheOldPage)
{
    start();
    items.delay("page=2", 200ms);
    auto paging = notifier().loadMoreData();
    runTask(notifier().refresh());
    runTask(std::move(paging));
    // The page-2 reply arrives after the refresh and is dropped. The next page 2 comes from the
    // refreshed list, with ids from 2020.
    EXPECT_EQ(shown(), ids(2010, 10));
    EXPECT_EQ(state().more, state().data);
    runTask(notifier().loadMoreData());
    EXPECT_EQ(shown(), ids(2010, 10) + ids(2020, 10));
}

TEST_F(PaginationNotifierTest, DroppedNextPageDuringAFailingRefreshDoesNotBlockPaging)
{
    start();
    items.delay("page=2", 50ms);
    items.delay("page=1", 200ms);
    items.fail("page=1");
    auto paging = notifier().loadMoreData();
    auto refreshing = notifier().refresh();
    runTask(std::move(paging));
    // The page-2 reply lands while the refresh is still running. It is dropped, yet more leaves
    // loading, so paging is not stuck.
    EXPECT_TRUE(state().more.isData());
    runTask(std::move(refreshing));
    // The refresh fails after 200 ms, so the list is still the first page 1.
    EXPECT_EQ(shown(), ids(1010, 10));

    items.delay("page=2", 0ms);
    runTask(notifier().loadMoreData());
    EXPECT_EQ(shown(), ids(1010, 10) + ids(1020, 10));
}

TEST_F(PaginationNotifierTest, NextPageStartedDuringRefreshIsNotAppendedToTheFreshPage)
{
    start();
    items.delay("page=1", 100ms);
    items.delay("page=2", 250ms);
    auto refreshing = notifier().refresh();
    auto paging = notifier().loadMoreData();
    runTask(std::move(refreshing));
    runTask(std::move(paging));
    // A page asked for during the refresh adds nothing to the fresh page, and more does not stay
    // loading.
    EXPECT_EQ(shown(), ids(2010, 10));
    EXPECT_FALSE(state().more.isLoading());
}

TEST_F(PaginationNotifierTest, SearchDuringNextPageDropsThePage)
{
    start();
    items.delay("page=2", 200ms);
    auto paging = notifier().loadMoreData();
    runTask(notifier().search(QStringLiteral("ab")));
    runTask(std::move(paging));
    // The search's page replaces the list, and the page-2 reply from before the search is dropped.
    EXPECT_EQ(shown(), ids(2210, 10));
    EXPECT_EQ(state().more, state().data);
    EXPECT_EQ(state().search, QStringLiteral("ab"));
}

TEST_F(PaginationNotifierTest, TwoSearchesOutOfOrderKeepTheLatest)
{
    start();
    items.delay("name=a", 250ms);
    auto older = notifier().search(QStringLiteral("a"));
    auto newer = notifier().search(QStringLiteral("ab"));
    runTask(std::move(newer));
    runTask(std::move(older));
    // The older search answers last, but neither its text nor its items are kept.
    EXPECT_EQ(state().search, QStringLiteral("ab"));
    ASSERT_TRUE(state().data.isData());
    // Which of the two requests reached the server first is up to the
    // connections; the items are those of "ab" either way.
    EXPECT_EQ(shown().front() % 1000, 210);
    EXPECT_EQ(shown().size(), 10);
    EXPECT_EQ(state().more, state().data);
}

TEST_F(PaginationNotifierTest, AnswerAfterTheNotifierIsGoneIsDropped)
{
    start();
    items.delay("page=2", 100ms);
    auto paging = notifier().loadMoreData();
    // Invalidating drops the notifier whose page 2 is in flight, so its reply must not reach the
    // rebuilt notifier.
    h.container.invalidate(itemsProvider);
    runTask(std::move(paging));
    settle();
    // The rebuilt notifier loads page 1 again, which is the second answer, so ids start at 2010.
    EXPECT_EQ(shown(), ids(2010, 10));
}

} // namespace

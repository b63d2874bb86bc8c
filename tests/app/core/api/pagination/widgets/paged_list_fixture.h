/*
 * Test support for paged lists: a notifier that loads rows from one endpoint, an in-process server
 * that answers with numbered pages, and a container wired to that server. A test builds RowsServer
 * first and hands its server to Harness, whose container then serves rowsProvider. RowsNotifier
 * bumps loadsBegunProvider before each request, so comparing that count with the server's request
 * count tells whether every begun load has arrived. rowLabel gives each row a fixed-height label.
 */
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>

#include <QLabel>
#include <QTemporaryDir>

#include "core/api/pagination/pagination_notifier.h"
#include "state/clock_provider.h"
#include "support/api_test_support.h"
#include "support/fixture_server.h"

namespace paged_list_test {

using json = nlohmann::ordered_json;

struct Row {
    qint64 id = 0;
    QString title;
    bool operator==(const Row &) const = default;
};

// How many loads the lists of a container have begun; each is one request.
inline const state::Provider<std::shared_ptr<std::size_t>> loadsBegunProvider(
    [](state::Ref) { return std::make_shared<std::size_t>(0); }, state::Disposal::KeepAlive);

// "/api/v1/rows" through the real consumer, sending the search text as
// "name" when there is one.
class RowsNotifier final : public PaginationNotifier<Row> {
protected:
    QCoro::Task<Page> load(int page) override {
        // Counted before the request is sent, so this count can run ahead of what the server has
        // seen but never behind it.
        ++*ref().read(loadsBegunProvider);
        QueryParameters query = {{"page", page}};
        // An empty search sends no name parameter at all.
        if (!state().search.isEmpty()) query["name"] = state().search.toStdString();
        const auto consumer = ref().read(consumerProvider);
        const HttpResponse response = co_await consumer->get(QStringLiteral("/api/v1/rows"), std::move(query));
        co_return Page::fromJson(response.data, [](const json &item) {
            return Row{jsonread::requiredInt(item, "id"), QString::fromStdString(item.at("title").get<std::string>())};
        });
    }
};

inline const state::NotifierProvider<RowsNotifier> rowsProvider;

// Pages of `perPage` rows up to `lastPage`. Row ids tell the answers apart:
// the n-th answered first page, page p, row i gives n * 100000 + p * 1000 + i.
class RowsServer {
public:
    RowsServer() {
        server.on("GET", "/api/v1/rows", [this](const norvelanta::fixture::Request &r) { return answer(r); });
    }

    void delay(const std::string &page, std::chrono::milliseconds ms) {
        // The setters and answer share one mutex, so a test may change delays, failures or shape
        // while requests are being answered.
        std::lock_guard lock(mutex);
        delays[page] = ms;
    }
    void fail(const std::string &page, bool on = true) {
        std::lock_guard lock(mutex);
        failing[page] = on;
    }
    void setShape(int per, int last) {
        std::lock_guard lock(mutex);
        perPage = per;
        lastPage = last;
    }
    std::size_t requestsFor(const std::string &page) const {
        std::size_t n = 0;
        for (const auto &r : server.requests())
            n += r.queryValue("page") == page;
        return n;
    }

    norvelanta::fixture::Server server;

private:
    norvelanta::fixture::Reply answer(const norvelanta::fixture::Request &r) {
        // A request with no page parameter is answered as page 1.
        const std::string page = r.queryValue("page").value_or("1");
        std::lock_guard lock(mutex);
        norvelanta::fixture::Reply reply;
        // operator[] inserts false for a page never marked, so unmarked pages succeed.
        if (failing[page]) {
            reply = norvelanta::fixture::Reply::json(R"({"message":"boom"})", 500);
        } else {
            // Only successful first pages are counted, so each fresh first page carries new ids:
            // the first answered first page gives row 0 the id 101000, the second 201000.
            if (page == "1") ++firstPages;
            const int p = std::stoi(page);
            json data = json::array();
            for (int i = 0; i < perPage; ++i) {
                const int id = firstPages * 100000 + p * 1000 + i;
                data.push_back({{"id", id}, {"title", "Row " + std::to_string(id)}});
            }
            reply = norvelanta::fixture::Reply::json(
                json{{"data", data},
                     {"meta", {{"current_page", p}, {"last_page", lastPage}, {"per_page", perPage}, {"total", 0}}}}
                    .dump());
        }
        // Delays hold for failing replies too.
        if (const auto d = delays.find(page); d != delays.end()) reply.delay = d->second;
        return reply;
    }

    std::mutex mutex;
    std::map<std::string, std::chrono::milliseconds> delays;
    std::map<std::string, bool> failing;
    int perPage = 10;
    int lastPage = 5;
    int firstPages = 0;
};

// A container like the API tests' one, with a fake clock.
struct Harness {
    // api and clock are declared before container, so both exist when this lambda builds the
    // override list.
    explicit Harness(const norvelanta::fixture::Server &server)
        : container([&] {
              auto overrides = api.overrides(server, api_test::Harness::patient());
              // The fake clock replaces the container's clock, so a test drives time through
              // clock.
              overrides.push_back(state::clockProvider.overrideWithValue(std::shared_ptr<state::Clock>(clock)));
              return overrides;
          }()) {}

    // Only its override list is used.
    struct Overrides {
        std::vector<state::Override> overrides(const norvelanta::fixture::Server &server, HttpClientSettings settings) {
            // The preferences file lives in dir, which QTemporaryDir removes with the Overrides
            // object.
            std::shared_ptr<PreferencesStore> prefs = PreferencesStore::open(dir.filePath("prefs.json"));
            return {
                baseUrlProvider.overrideWithValue(QString::fromStdString(server.baseUrl())),
                httpClientSettingsProvider.overrideWithValue(std::move(settings)),
                appRouterProvider.overrideWithValue(router),
                sessionNotifierProvider.overrideWith([] { return std::make_unique<api_test::TestSession>(); }),
                localizationNotifierProvider.overrideWith([] { return std::make_unique<api_test::TestLanguage>(); }),
                preferencesStoreProvider.overrideWithValue(prefs),
                secureStoreProvider.overrideWithValue(std::make_shared<InMemorySecureStore>()),
            };
        }
        QTemporaryDir dir;
        std::shared_ptr<norvelanta::test::RecordingRouter> router = std::make_shared<norvelanta::test::RecordingRouter>();
    };

    Overrides api;
    std::shared_ptr<state::FakeClock> clock = std::make_shared<state::FakeClock>();
    state::Container container;
};

// Each row is a 40-high label with its title.
inline QWidget *rowLabel(QWidget *, const Row &row, int, const QString &) {
    auto *label = new QLabel(row.title);
    // The fixed height keeps row geometry predictable; the parent, index and search text are
    // ignored.
    label->setFixedHeight(40);
    return label;
}

} // namespace paged_list_test

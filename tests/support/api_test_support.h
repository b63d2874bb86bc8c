#pragma once

#include <memory>
#include <vector>

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "core/api/error_handler.h"
#include "core/providers/api_providers.h"
#include "core/providers/storage_providers.h"
#include "core/services/in_memory_secure_store.h"
#include "core/services/serial_file_writer.h"
#include "features/auth/presentation/session_notifier.h"
#include "features/courses/data/pending_watch_time_store.h"
#include "features/localization/presentation/localization_notifier.h"
#include "state/state.h"
#include "support/fixture_server.h"
#include "support/recording_router.h"
#include "support/run_task.h"

namespace api_test {

// A session that starts signed out and is set by the test; ending it goes
// through the real notifier's clearSessionData.
class TestSession final : public SessionNotifier {
public:
    SessionState build() override { return SessionState{}; }
    void signIn(const QString &token)
    {
        User user;
        user.id = 1;
        user.name = QStringLiteral("Ada");
        setState(SessionState{AuthData{token, user}});
    }
    void setStateForTest(SessionState next) { setState(std::move(next)); }
};

class TestLanguage final : public LocalizationNotifier {
public:
    QString build() override { return QStringLiteral("en"); }
    void set(const QString &code) { setState(code); }
};

// A container whose consumer talks to `server` with patient time-outs, a
// recording router and in-memory stores, and whatever `more` overrides.
struct Harness {
    explicit Harness(const norvelanta::fixture::Server &server, HttpClientSettings settings = patient(),
                     std::vector<state::Override> more = {})
        : container(overrides(server, std::move(settings), std::move(more)))
    {
    }

    // Time-outs no test reaches by accident: a busy machine can leave a
    // loopback answer, or a stalled one the test releases, waiting for
    // seconds. A test of the time-outs sets its own.
    static HttpClientSettings patient()
    {
        HttpClientSettings s;
        s.connectTimeout = std::chrono::seconds(60);
        s.receiveTimeout = std::chrono::seconds(60);
        return s;
    }

    std::vector<state::Override> overrides(const norvelanta::fixture::Server &server, HttpClientSettings settings,
                                           std::vector<state::Override> more)
    {
        std::shared_ptr<PreferencesStore> prefs = PreferencesStore::open(dir.filePath("prefs.json"));
        std::vector<state::Override> all = std::move(more);
        all.insert(all.end(), {
            baseUrlProvider.overrideWithValue(QString::fromStdString(server.baseUrl())),
            httpClientSettingsProvider.overrideWithValue(std::move(settings)),
            appRouterProvider.overrideWithValue(router),
            sessionNotifierProvider.overrideWith([] { return std::make_unique<TestSession>(); }),
            localizationNotifierProvider.overrideWith([] { return std::make_unique<TestLanguage>(); }),
            preferencesStoreProvider.overrideWithValue(prefs),
            secureStoreProvider.overrideWithValue(std::make_shared<InMemorySecureStore>()),
            // Kept watch time in this test's folder, never in another's.
            pendingWatchTimeStoreProvider.overrideWithValue(std::make_shared<PendingWatchTimeStore>(
                dir.filePath("pending_watch_time.json"), std::make_shared<SerialFileWriter>())),
        });
        return all;
    }

    TestSession &session() { return static_cast<TestSession &>(container.notifier(sessionNotifierProvider)); }
    TestLanguage &language()
    {
        return static_cast<TestLanguage &>(container.notifier(localizationNotifierProvider));
    }
    std::optional<QString> token() const
    {
        auto s = const_cast<state::Container &>(container).read(sessionNotifierProvider);
        return s.authData ? std::optional(s.authData->token) : std::nullopt;
    }

    QTemporaryDir dir;
    std::shared_ptr<norvelanta::test::RecordingRouter> router = std::make_shared<norvelanta::test::RecordingRouter>();
    state::Container container;
    // Held as an API provider would hold it.
    state::Subscription consumerWatch =
        container.listen(consumerProvider, [](const std::shared_ptr<BaseConsumer> *, const std::shared_ptr<BaseConsumer> &) {});
    std::shared_ptr<BaseConsumer> consumer() { return container.read(consumerProvider); }
};

// The failure a repository's task ends in; a test failure (and an empty
// Failure) when it ends in anything else.
template <class T> Failure failureOf(QCoro::Task<T> task)
{
    try {
        norvelanta::test::runTask(std::move(task));
    } catch (const ErrorHandler &error) {
        return error.failure();
    } catch (...) {
        ADD_FAILURE() << "ended in something other than an ErrorHandler";
        return {};
    }
    ADD_FAILURE() << "expected a failure";
    return {};
}

} // namespace api_test

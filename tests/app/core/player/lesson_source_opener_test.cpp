/*
 * Tests LessonSourceOpener, which hands the player either a web address as it stands or, for a
 * stored file, an address on the local stream server. A RecordingPlayer stands in for the player's
 * open function: it records each playable source and start, and settles each request at once or
 * leaves it for the test to settle. The tests check each outcome (opened, failed, unreadableFile,
 * superseded, moduleMissing). They check that busy() clears once the latest request ends, and that
 * a newer request supersedes an older one even while the stream server is still loading its key. A
 * last test checks that storedFileUnreadable judges a file by its header only once the key is
 * loaded.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

#include <QUrl>

#include "app/core/services/downloads_test_support.h"
#include "core/player/lesson_source_opener.h"
#include "core/player/player_request.h"
#include "core/providers/storage_providers.h"
#include "core/services/local_stream_server.h"
#include "support/run_task.h"
#include "support/wait_until.h"

namespace {

using namespace std::chrono_literals;
using norvelanta::test::runTask;
using norvelanta::test::waitUntil;

// What the opener hands the player, answered by the test.
struct RecordingPlayer {
    // One entry per call of the open function, in call order; the request is shared so the test
    // can settle it after the call has returned.
    struct Open {
        QString playable;
        std::optional<std::chrono::milliseconds> start;
        std::shared_ptr<PlayerRequest> request;
    };
    std::vector<Open> opens;
    // Opens answer at once with this, unless held.
    bool succeed = true;
    // When true, every request stays pending until the test settles opens[i].request itself, and
    // succeed is not used.
    bool hold = false;

    // The lambda captures this, so the RecordingPlayer must outlive every opener that is given the
    // function; each call makes a fresh PlayerRequest, records it and returns the task awaiting
    // it.
    LessonSourceOpener::OpenFunction function() {
        return [this](QString playable, std::optional<std::chrono::milliseconds> start) {
            auto request = std::make_shared<PlayerRequest>();
            opens.push_back({playable, start, request});
            // Settled before the task is returned, so a test that does not hold needs no further
            // step to end the open.
            if (!hold) request->settle(succeed);
            return awaitRequest(request);
        };
    }
};

class LessonSourceOpenerTest : public ::testing::Test {
protected:
    // Runs in the constructor body, after h, player and opener have been built; the fixture's
    // tests expect a clear file to be judged unreadable, which StoredFileUnreadable shows needs an
    // initialized encryption service.
    LessonSourceOpenerTest() { h.encryption(); }

    // Runs the opener's task to its end; no start position unless one is given.
    LessonSourceOutcome open(const QString &source, std::optional<std::chrono::milliseconds> start = std::nullopt) {
        return runTask(opener.open(source, start));
    }

    downloads_test::OfflineHarness h;
    RecordingPlayer player;
    // Built from h.container and player.function(), so both must be declared above it.
    LessonSourceOpener opener{h.container, player.function()};
};

TEST_F(LessonSourceOpenerTest, AWebAddressOpensAsItStandsAndAStoredFileThroughTheStreamServer) {
    EXPECT_EQ(open(QStringLiteral("https://cdn.example/a.mp4"), 42s), LessonSourceOutcome::opened);
    ASSERT_EQ(player.opens.size(), 1u);
    EXPECT_EQ(player.opens[0].playable, QStringLiteral("https://cdn.example/a.mp4"));
    EXPECT_EQ(player.opens[0].start, std::optional(std::chrono::milliseconds(42s)));
    EXPECT_FALSE(opener.busy());

    // A name that only starts like a web address is a path.
    const QString stored = h.storeFile(QStringLiteral("httpdocs/lesson #1 + 50%.mp4"), QByteArray("plain video"));
    // The name holds a space, '#', '+' and '%' and starts with "httpdocs", yet it must still be
    // taken as a stored path.
    EXPECT_EQ(open(stored), LessonSourceOutcome::opened);
    ASSERT_EQ(player.opens.size(), 2u);
    const QUrl url(player.opens[1].playable);
    EXPECT_EQ(url.scheme(), QStringLiteral("http"));
    EXPECT_EQ(url.host(), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(url.path(), QStringLiteral("/stream"));
    // The whole percent-encoded path must appear in the address, so '#', '+' and '%' survive
    // encoding instead of ending the path or turning into a space.
    EXPECT_NE(player.opens[1].playable.indexOf(QString::fromLatin1(QUrl::toPercentEncoding(stored))), -1);
}

TEST_F(LessonSourceOpenerTest, AFailedOpenTellsWhetherTheStoredFileCanBeReadAtAll) {
    downloads_test::OfflineHarness other;
    const QByteArray plain = downloads_test::patternBytes(4096);
    const QString good = h.storeFile(QStringLiteral("c/good.mp4"), plain);
    const QString foreign = h.downloads + QStringLiteral("/c/foreign.mp4");
    // Stored with the other harness's key, not with h's.
    downloads_test::writeFile(foreign, other.stored(plain));
    const QString clear = h.downloads + QStringLiteral("/c/clear.mp4");
    downloads_test::writeFile(clear, plain);
    const QString shortFile = h.downloads + QStringLiteral("/c/short.mp4");
    // One byte short of a header, so no full header can be read.
    downloads_test::writeFile(shortFile, h.stored(plain).left(FileKey::headerSize - 1));
    // Stored with h's key but placed outside the downloads folder.
    const QString outside = h.dir.filePath(QStringLiteral("outside.mp4"));
    downloads_test::writeFile(outside, h.stored(plain));
    const QString cut = h.downloads + QStringLiteral("/c/cut.mp4");
    // Only the first 1000 bytes of the stored form, so the file is cut short.
    downloads_test::writeFile(cut, h.stored(plain).left(1000));

    // Each case gives a source and the outcome expected when the player fails to open it; only the
    // web address ends as plain failed.
    const struct {
        const char *what;
        QString source;
        LessonSourceOutcome outcome;
    } cases[] = {
        {"a web address", QStringLiteral("http://127.0.0.1:9/a.mp4"), LessonSourceOutcome::failed},
        {"a stored file of this key the player cannot open", good, LessonSourceOutcome::unreadableFile},
        {"a stored file cut short", cut, LessonSourceOutcome::unreadableFile},
        {"a stored file of another key", foreign, LessonSourceOutcome::unreadableFile},
        {"a file not stored encrypted", clear, LessonSourceOutcome::unreadableFile},
        {"a file shorter than a header", shortFile, LessonSourceOutcome::unreadableFile},
        {"a stored file that is gone", h.downloads + QStringLiteral("/c/gone.mp4"), LessonSourceOutcome::unreadableFile},
        {"a stored file outside the downloads folder", outside, LessonSourceOutcome::unreadableFile},
    };
    // Every open fails at the player, so each outcome depends only on how the opener judges the
    // source afterwards.
    player.succeed = false;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(open(c.source), c.outcome);
        // A request that has ended leaves the opener idle, whatever its outcome.
        EXPECT_FALSE(opener.busy());
    }
}

// A keyring that does not give the key: the server cannot decrypt, so the
// player's failure says nothing of the file, which is never offered for
// deletion.
TEST(LessonSourceOpenerWithoutKey, AGoodStoredFileIsNotJudgedByAFailedOpen) {
    downloads_test::OfflineHarness h;
    const QString good = h.storeFile(QStringLiteral("c/good.mp4"), downloads_test::patternBytes(4096));
    // read always throws; the unreachable co_return makes the body a coroutine, so the throw
    // happens while the task runs rather than at the call.
    class RefusingStore final : public SecureStore {
    public:
        QCoro::Task<std::optional<QString>> read(QString) override {
            throw SecureStoreLockedError("locked");
            co_return std::nullopt;
        }
        QCoro::Task<void> write(QString, QString) override { co_return; }
        QCoro::Task<void> remove(QString) override { co_return; }
    };
    // Only the secure store and the downloads folder are replaced; the rest comes from the
    // providers as they stand.
    state::Container locked({secureStoreProvider.overrideWithValue(std::make_shared<RefusingStore>()),
                             downloadsFolderProvider.overrideWithValue(h.downloads)});
    RecordingPlayer player;
    player.succeed = false;
    LessonSourceOpener opener{locked, player.function()};
    EXPECT_EQ(runTask(opener.open(good)), LessonSourceOutcome::failed);
    // The player is still asked once; only its answer is not taken as a verdict on the file.
    EXPECT_EQ(player.opens.size(), 1u);
}

TEST_F(LessonSourceOpenerTest, OnlyTheLatestRequestCountsAndNothingOutlivesTheOpener) {
    player.hold = true;
    auto first = opener.open(QStringLiteral("https://cdn.example/first.mp4"));
    auto second = opener.open(QStringLiteral("https://cdn.example/second.mp4"));
    ASSERT_EQ(player.opens.size(), 2u);
    // Two requests are pending, so the opener is busy.
    EXPECT_TRUE(opener.busy());
    // The older one ends late: it gives way and leaves the newer one busy.
    player.opens[0].request->settle(true);
    EXPECT_EQ(runTask(std::move(first)), LessonSourceOutcome::superseded);
    // The first request ending leaves the opener busy, because the second is still pending.
    EXPECT_TRUE(opener.busy());
    player.opens[1].request->settle(false);
    EXPECT_EQ(runTask(std::move(second)), LessonSourceOutcome::failed);
    EXPECT_FALSE(opener.busy());

    // An opener that goes while its request waits: the request ends without
    // touching it.
    auto held = std::make_unique<LessonSourceOpener>(h.container, player.function());
    auto pending = held->open(QStringLiteral("https://cdn.example/third.mp4"));
    ASSERT_EQ(player.opens.size(), 3u);
    held.reset();
    player.opens[2].request->settle(true);
    EXPECT_EQ(runTask(std::move(pending)), LessonSourceOutcome::superseded);
}

TEST_F(LessonSourceOpenerTest, WithoutTheMediaModuleEveryRequestEndsSoAndNothingOpens) {
    bool missing = true;
    // The third argument is asked whether the module is missing; it reads missing by reference, so
    // changing it later takes effect on the next request.
    LessonSourceOpener withoutModule{h.container, player.function(), [&] { return missing; }};
    const QString stored = h.storeFile(QStringLiteral("lesson.mp4"), QByteArray("plain video"));
    for (const QString &source : {QStringLiteral("https://cdn.example/a.mp4"), stored}) {
        SCOPED_TRACE(source.toStdString());
        EXPECT_EQ(runTask(withoutModule.open(source)), LessonSourceOutcome::moduleMissing);
        EXPECT_FALSE(withoutModule.busy());
    }
    // Neither the web address nor the stored file reached the player.
    EXPECT_TRUE(player.opens.empty());
    // Asked at each request: a module there opens as usual.
    missing = false;
    EXPECT_EQ(runTask(withoutModule.open(QStringLiteral("https://cdn.example/a.mp4"))), LessonSourceOutcome::opened);
}

// The stream server loads the key before a stored file can play; a request
// that a newer one replaced meanwhile must not open its file.
TEST(LessonSourceOpenerStart, ARequestSupersededWhileTheStreamServerStartsOpensNothing) {
    downloads_test::OfflineHarness h;
    const QString older = h.storeFile(QStringLiteral("c/older.mp4"), QByteArray("older video"));
    for (const bool newerStored : {false, true}) {
        SCOPED_TRACE(newerStored ? "a stored file follows" : "a web address follows");
        // A fresh run each time: the key is not loaded yet.
        auto store = std::make_shared<downloads_test::SuspendingStore>();
        // Copies the key from h's store into the suspending store's inner store, so the key exists
        // but the first stored open waits while it is read, as the empty opens list right after
        // shows.
        runTask(store->inner.write(EncryptionService::keyStoreKey,
                                   h.store->entries().value(EncryptionService::keyStoreKey)));
        state::Container container(
            {secureStoreProvider.overrideWithValue(store), downloadsFolderProvider.overrideWithValue(h.downloads)});
        RecordingPlayer player;
        LessonSourceOpener opener(container, player.function());
        auto first = opener.open(older);
        ASSERT_TRUE(player.opens.empty());  // the server is still loading its key
        const QString newer = newerStored ? h.storeFile(QStringLiteral("c/newer.mp4"), QByteArray("newer video"))
                                          : QStringLiteral("https://cdn.example/newer.mp4");
        auto second = opener.open(newer);
        // The older request is superseded while it waits, so only the newer one reaches the
        // player, once.
        EXPECT_EQ(runTask(std::move(first)), LessonSourceOutcome::superseded);
        EXPECT_EQ(runTask(std::move(second)), LessonSourceOutcome::opened);
        ASSERT_EQ(player.opens.size(), 1u);
        const QString path = QString::fromLatin1(QUrl::toPercentEncoding(newerStored ? newer : older));
        // When the newer source is stored, the one open carries its encoded path; when it is a web
        // address, the older path must not appear at all.
        EXPECT_EQ(player.opens[0].playable.contains(path), newerStored) << player.opens[0].playable.toStdString();
        if (!newerStored) {
            EXPECT_EQ(player.opens[0].playable, newer);
        }
    }
}

// Whether a stored file is beyond help is told by its header, and only by a
// key that is loaded: without it a good file is not judged unreadable.
TEST(StoredFileUnreadable, AGoodFileIsNeverJudgedWithoutItsKey) {
    downloads_test::OfflineHarness h;
    const QString good = h.storeFile(QStringLiteral("c/good.mp4"), QByteArray("good video"));
    const QString clear = h.downloads + QStringLiteral("/c/clear.mp4");
    downloads_test::writeFile(clear, downloads_test::patternBytes(4096));
    state::Container fresh({secureStoreProvider.overrideWithValue(h.store),
                            downloadsFolderProvider.overrideWithValue(h.downloads)});
    // A fresh container over the same store, so the key exists but is not loaded yet.
    ASSERT_FALSE(fresh.read(encryptionServiceProvider)->isInitialized());
    EXPECT_FALSE(storedFileUnreadable(fresh, good));
    EXPECT_FALSE(storedFileUnreadable(fresh, clear));  // nothing to tell it by
    // A missing file is judged unreadable even before the key is loaded.
    EXPECT_TRUE(storedFileUnreadable(fresh, h.downloads + QStringLiteral("/c/gone.mp4")));
    runTask(fresh.read(encryptionServiceProvider)->initialize());
    EXPECT_FALSE(storedFileUnreadable(fresh, good));
    // Once the key is loaded, a file without a valid header is judged unreadable, while the good
    // file still is not.
    EXPECT_TRUE(storedFileUnreadable(fresh, clear));
}

} // namespace

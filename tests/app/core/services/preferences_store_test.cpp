/*
 * Tests a preferences store that keeps typed entries in a JSON file. Typed setters and getters
 * round-trip across reopening, and a getter asked for an entry of another type throws
 * PreferenceTypeError. A write that cannot be saved completes with false and is taken back from
 * memory. Files and folders are created owner-only. A damaged, non-regular or oversized file is
 * moved to "<path>.corrupt". Writes run in order on a SerialFileWriter thread while reads see
 * memory at once. Each test uses a fresh temporary folder whose "config" subfolder, missing at
 * first, holds the file. WriterGate holds the writer's thread so queued writes can be watched.
 */
#include "core/services/preferences_store.h"
#include "support/writer_test_support.h"

#include "core/services/serial_file_writer.h"
#include "support/log_capture.h"
#include "support/run_task.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/stat.h>

#include <functional>
#include <future>
#include <vector>
#include <limits>

namespace {

using norvelanta::test::runTask;

using norvelanta::test::readFile;
using norvelanta::test::WriterGate;

// Uses ASSERT, so a failure returns only from this helper. The breakages therefore run it under
// ASSERT_NO_FATAL_FAILURE.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// Keeps the permission bits together with setuid, setgid and sticky, and drops the file-type bits.
// It returns 0 when stat fails, and no expected mode equals 0, so a missing path fails a check
// such as 0700.
unsigned modeOf(const QString &path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return 0;
    return st.st_mode & 07777;
}

// Sets the process umask for one test, so that modes do not depend on the
// environment's.
class UmaskGuard {
public:
    // umask returns the mask it replaces; the destructor puts that mask back.
    explicit UmaskGuard(mode_t mask) : m_previous(::umask(mask)) {}
    ~UmaskGuard() { ::umask(m_previous); }

private:
    mode_t m_previous;
};

class PreferencesStoreTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    // The folder does not exist until a write creates it, so path() first points into a missing
    // folder.
    QString folder() const { return m_dir.filePath(QStringLiteral("config")); }
    QString path() const { return folder() + QStringLiteral("/preferences.json"); }

    QTemporaryDir m_dir;
};

TEST_F(PreferencesStoreTest, EveryTypeRoundTripsAcrossAReopen)
{
    // 2^53 + 1 = 9007199254740993 is the smallest positive integer a double cannot hold. A store
    // that kept integers as doubles would return 9007199254740992.
    const qint64 beyondDoublePrecision = (qint64(1) << 53) + 1;
    {
        std::unique_ptr<PreferencesStore> store;
        {
            // The capture covers only the open; opening a missing file must log nothing.
            LogCapture capture;
            store = PreferencesStore::open(path());
            EXPECT_TRUE(capture.messages().empty()) << "a first run is not an error";
        }
        ASSERT_TRUE(store->keys().isEmpty());
        ASSERT_TRUE(runTask(store->setString(QStringLiteral("locale"), QStringLiteral("ar"))));
        // Quotes, a newline and an emoji outside the Basic Multilingual Plane check escaping and
        // UTF-8 encoding.
        ASSERT_TRUE(runTask(store->setString(QStringLiteral("greeting"), QStringLiteral("مرحبا \"بك\"\n😀"))));
        // A null QString must come back as a present, empty string, not as a missing entry.
        ASSERT_TRUE(runTask(store->setString(QStringLiteral("empty"), QString())));
        ASSERT_TRUE(runTask(store->setBool(QStringLiteral("onboarding_seen"), true)));
        ASSERT_TRUE(runTask(store->setBool(QStringLiteral("off"), false)));
        ASSERT_TRUE(runTask(store->setInt(QStringLiteral("pending_watch_time_دورة-1"), beyondDoublePrecision)));
        // Both qint64 limits must survive without sign loss or clamping.
        ASSERT_TRUE(runTask(store->setInt(QStringLiteral("max"), std::numeric_limits<qint64>::max())));
        ASSERT_TRUE(runTask(store->setInt(QStringLiteral("min"), std::numeric_limits<qint64>::min())));
        ASSERT_TRUE(runTask(store->setInt(QStringLiteral("zero"), 0)));
        ASSERT_TRUE(runTask(store->setDouble(QStringLiteral("tenth"), 0.1)));
        ASSERT_TRUE(runTask(store->setDouble(QStringLiteral("whole"), 3.0)));
        ASSERT_TRUE(runTask(store->setDouble(QStringLiteral("tiny"), -2.5e-300)));
        ASSERT_TRUE(runTask(store->setStringList(QStringLiteral("downloaded_courses_42"),
                                         {QStringLiteral("intro"), QStringLiteral("فيزياء"), QString()})));
        // An empty list is still an entry, unlike a key that was never set.
        ASSERT_TRUE(runTask(store->setStringList(QStringLiteral("none"), {})));
    }

    const auto store = PreferencesStore::open(path());
    EXPECT_EQ(store->getString(QStringLiteral("locale")), QStringLiteral("ar"));
    EXPECT_EQ(store->getString(QStringLiteral("greeting")), QStringLiteral("مرحبا \"بك\"\n😀"));
    EXPECT_EQ(store->getString(QStringLiteral("empty")), QString());
    EXPECT_EQ(store->getBool(QStringLiteral("onboarding_seen")), true);
    EXPECT_EQ(store->getBool(QStringLiteral("off")), false);
    EXPECT_EQ(store->getInt(QStringLiteral("pending_watch_time_دورة-1")), beyondDoublePrecision);
    EXPECT_EQ(store->getInt(QStringLiteral("max")), std::numeric_limits<qint64>::max());
    EXPECT_EQ(store->getInt(QStringLiteral("min")), std::numeric_limits<qint64>::min());
    EXPECT_EQ(store->getInt(QStringLiteral("zero")), 0);
    // Exact: a double must come back bit for bit, and a whole one stays a double.
    EXPECT_EQ(store->getDouble(QStringLiteral("tenth")), 0.1);
    EXPECT_EQ(store->getDouble(QStringLiteral("whole")), 3.0);
    EXPECT_EQ(store->getDouble(QStringLiteral("tiny")), -2.5e-300);
    EXPECT_EQ(store->getStringList(QStringLiteral("downloaded_courses_42")),
              QStringList({QStringLiteral("intro"), QStringLiteral("فيزياء"), QString()}));
    EXPECT_EQ(store->getStringList(QStringLiteral("none")), QStringList());
    // 14 keys, one for each setter call above.
    EXPECT_EQ(store->keys().size(), 14);
    EXPECT_TRUE(store->containsKey(QStringLiteral("empty")));

    // A missing key gives nullopt from every typed getter instead of throwing, unlike an entry of
    // another type.
    EXPECT_FALSE(store->containsKey(QStringLiteral("session")));
    EXPECT_EQ(store->getString(QStringLiteral("session")), std::nullopt);
    EXPECT_EQ(store->getBool(QStringLiteral("session")), std::nullopt);
    EXPECT_EQ(store->getInt(QStringLiteral("session")), std::nullopt);
    EXPECT_EQ(store->getDouble(QStringLiteral("session")), std::nullopt);
    EXPECT_EQ(store->getStringList(QStringLiteral("session")), std::nullopt);
}

TEST_F(PreferencesStoreTest, RemoveAndClearReachTheFile)
{
    auto store = PreferencesStore::open(path());
    ASSERT_TRUE(runTask(store->setString(QStringLiteral("locale"), QStringLiteral("en"))));
    ASSERT_TRUE(runTask(store->setBool(QStringLiteral("onboarding_seen"), true)));
    ASSERT_TRUE(runTask(store->setInt(QStringLiteral("pending_watch_time_a"), 5)));

    EXPECT_TRUE(runTask(store->remove(QStringLiteral("locale"))));
    // Removing a key that was never set still completes with true.
    EXPECT_TRUE(runTask(store->remove(QStringLiteral("never-set"))));
    // The comparison is order-sensitive: the two remaining keys must come back in this order from
    // a fresh open of the file.
    EXPECT_EQ(PreferencesStore::open(path())->keys(),
              QStringList({QStringLiteral("onboarding_seen"), QStringLiteral("pending_watch_time_a")}));

    EXPECT_TRUE(runTask(store->clear()));
    EXPECT_TRUE(store->keys().isEmpty());
    EXPECT_TRUE(PreferencesStore::open(path())->keys().isEmpty());
}

// One entry of each type, as another version of the app might have left them.
constexpr const char *kEveryType = R"({
  "text": "en",
  "flag": true,
  "count": 7,
  "negative": -7,
  "ratio": 0.5,
  "list": ["a", "b"],
  "empty_list": [],
  "null": null,
  "object": {"nested": [1, null]},
  "mixed_list": ["a", 1],
  "huge": 18446744073709551615
})";

// For each entry, the getter of its own type returns a value. Every other getter throws
// PreferenceTypeError carrying the key, the asked type and the stored type. An entry of type Other
// is read by no getter.
TEST_F(PreferencesStoreTest, TypedGetterOnAnEntryOfAnotherTypeThrows)
{
    ASSERT_TRUE(QDir().mkpath(folder()));
    writeFile(path(), kEveryType);
    const auto store = PreferencesStore::open(path());

    using T = PreferenceType;
    // null, an object, a list mixing types, and 2^64 − 1 (too large for qint64) are all Other. An
    // empty list counts as a StringList.
    const std::pair<const char *, T> entries[] = {
        {"text", T::Text},         {"flag", T::Bool},       {"count", T::Integer},
        {"negative", T::Integer},  {"ratio", T::Double},    {"list", T::StringList},
        {"empty_list", T::StringList}, {"null", T::Other},  {"object", T::Other},
        {"mixed_list", T::Other},  {"huge", T::Other},
    };
    const std::pair<T, std::function<bool(const QString &)>> getters[] = {
        {T::Text, [&](const QString &k) { return store->getString(k).has_value(); }},
        {T::Bool, [&](const QString &k) { return store->getBool(k).has_value(); }},
        {T::Integer, [&](const QString &k) { return store->getInt(k).has_value(); }},
        {T::Double, [&](const QString &k) { return store->getDouble(k).has_value(); }},
        {T::StringList, [&](const QString &k) { return store->getStringList(k).has_value(); }},
    };

    for (const auto &[name, stored] : entries) {
        const QString key = QString::fromLatin1(name);
        EXPECT_TRUE(store->containsKey(key)) << name;
        for (const auto &[asked, get] : getters) {
            // The enum is printed as its number, since gtest has no printer for it here.
            SCOPED_TRACE(testing::Message() << name << " read as type " << int(asked));
            if (asked == stored) {
                EXPECT_TRUE(get(key));
                continue;
            }
            try {
                get(key);
                ADD_FAILURE() << "no PreferenceTypeError";
            } catch (const PreferenceTypeError &e) {
                EXPECT_EQ(e.key(), key);
                EXPECT_EQ(e.expected(), asked);
                EXPECT_EQ(e.actual(), stored);
            }
        }
    }
    EXPECT_EQ(store->getInt(QStringLiteral("negative")), -7);
}

// Entries of a type no setter can write are carried through a rewrite of the file unchanged.
TEST_F(PreferencesStoreTest, EntriesNoSetterWritesSurviveAWriteUnchanged)
{
    ASSERT_TRUE(QDir().mkpath(folder()));
    writeFile(path(), kEveryType);
    ASSERT_TRUE(runTask(PreferencesStore::open(path())->setString(QStringLiteral("locale"), QStringLiteral("ar"))));

    const auto before = nlohmann::ordered_json::parse(kEveryType);
    const QByteArray bytes = readFile(path());
    // Both sides are compared as parsed JSON, so spacing and layout of the rewritten file do not
    // matter.
    const auto after = nlohmann::ordered_json::parse(bytes.cbegin(), bytes.cend());
    for (const char *key : {"null", "object", "mixed_list", "huge"})
        EXPECT_EQ(after.at(key), before.at(key)) << key;
    EXPECT_EQ(after.at("locale"), "ar");
}

// NaN and both infinities are refused for an existing key and for a new one. The earlier value
// stays in memory and on disk, and no new key appears.
TEST_F(PreferencesStoreTest, NonFiniteDoubleIsRefusedAndChangesNothing)
{
    auto store = PreferencesStore::open(path());
    ASSERT_TRUE(runTask(store->setDouble(QStringLiteral("ratio"), 0.25)));
    for (double value : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                         -std::numeric_limits<double>::infinity()}) {
        EXPECT_FALSE(runTask(store->setDouble(QStringLiteral("ratio"), value))) << value;
        EXPECT_FALSE(runTask(store->setDouble(QStringLiteral("other"), value))) << value;
    }
    EXPECT_EQ(store->getDouble(QStringLiteral("ratio")), 0.25);
    EXPECT_FALSE(store->containsKey(QStringLiteral("other")));
    EXPECT_EQ(PreferencesStore::open(path())->getDouble(QStringLiteral("ratio")), 0.25);
}

// Ways to make saving fail that hold for root too, each with its undoing.
struct Breakage {
    const char *name;
    std::function<void(const QString &folder, const QString &path)> breakIt;
    std::function<void(const QString &folder, const QString &path)> mend;
};

// The first breakage puts a regular file where the folder was, so the folder cannot be used. The
// second puts a folder where the file was, so the file cannot be replaced. Each mend undoes its
// steps in reverse order.
const Breakage kBreakages[] = {
    {"folder is a regular file",
     [](const QString &folder, const QString &) {
         ASSERT_TRUE(QDir().rename(folder, folder + ".moved"));
         writeFile(folder, "in the way");
     },
     [](const QString &folder, const QString &) {
         ASSERT_TRUE(QFile::remove(folder));
         ASSERT_TRUE(QDir().rename(folder + ".moved", folder));
     }},
    {"file is a folder",
     [](const QString &, const QString &path) {
         ASSERT_TRUE(QFile::rename(path, path + ".moved"));
         ASSERT_TRUE(QDir().mkdir(path));
     },
     [](const QString &, const QString &path) {
         ASSERT_TRUE(QDir().rmdir(path));
         ASSERT_TRUE(QFile::rename(path + ".moved", path));
     }},
};

TEST_F(PreferencesStoreTest, FailedWriteCompletesFalseAndLeavesMemoryAndFileAsTheyWere)
{
    for (const Breakage &breakage : kBreakages) {
        SCOPED_TRACE(breakage.name);
        auto store = PreferencesStore::open(path());
        // Cleared first because the previous breakage's run left "locale" set to "ar" in the same
        // file.
        ASSERT_TRUE(runTask(store->clear()));
        ASSERT_TRUE(runTask(store->setString(QStringLiteral("locale"), QStringLiteral("en"))));
        ASSERT_TRUE(runTask(store->setBool(QStringLiteral("onboarding_seen"), true)));
        const QStringList keys = store->keys();

        ASSERT_NO_FATAL_FAILURE(breakage.breakIt(folder(), path()));
        // Every kind of change, including remove and clear, has to complete with false.
        EXPECT_FALSE(runTask(store->setString(QStringLiteral("locale"), QStringLiteral("ar"))));
        EXPECT_FALSE(runTask(store->setBool(QStringLiteral("onboarding_seen"), false)));
        EXPECT_FALSE(runTask(store->setInt(QStringLiteral("pending_watch_time_x"), 1)));
        EXPECT_FALSE(runTask(store->setDouble(QStringLiteral("ratio"), 1.5)));
        EXPECT_FALSE(runTask(store->setStringList(QStringLiteral("downloaded_courses_1"), {QStringLiteral("c")})));
        EXPECT_FALSE(runTask(store->remove(QStringLiteral("locale"))));
        EXPECT_FALSE(runTask(store->clear()));

        // Memory must show the values from before the failed calls.
        EXPECT_EQ(store->keys(), keys);
        EXPECT_EQ(store->getString(QStringLiteral("locale")), QStringLiteral("en"));
        EXPECT_EQ(store->getBool(QStringLiteral("onboarding_seen")), true);

        ASSERT_NO_FATAL_FAILURE(breakage.mend(folder(), path()));
        // The file must still hold what was saved before the breakage.
        const auto reopened = PreferencesStore::open(path());
        EXPECT_EQ(reopened->keys(), keys);
        EXPECT_EQ(reopened->getString(QStringLiteral("locale")), QStringLiteral("en"));

        // The same store recovers once the path is usable again.
        EXPECT_TRUE(runTask(store->setString(QStringLiteral("locale"), QStringLiteral("ar"))));
        EXPECT_EQ(PreferencesStore::open(path())->getString(QStringLiteral("locale")), QStringLiteral("ar"));
    }
}

TEST_F(PreferencesStoreTest, FileIsOwnerOnlyAndTheFoldersItCreatesToo)
{
    // With umask 0, a default mkdir would give 0777 and a file 0666. So 0700 and 0600 can only
    // come from modes the store sets itself.
    const UmaskGuard openUmask(0);
    const QString outer = m_dir.filePath(QStringLiteral("a"));
    const QString inner = outer + QStringLiteral("/b");
    const QString file = inner + QStringLiteral("/preferences.json");

    auto store = PreferencesStore::open(file);
    // Opening reads only; folders and the file are made by the first write.
    EXPECT_FALSE(QFileInfo::exists(outer)) << "opening must not create anything";
    ASSERT_TRUE(runTask(store->setBool(QStringLiteral("onboarding_seen"), true)));
    EXPECT_EQ(modeOf(outer), 0700u);
    EXPECT_EQ(modeOf(inner), 0700u);
    EXPECT_EQ(modeOf(file), 0600u);

    // A file left readable by others is tightened on the next write.
    ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0644), 0);
    ASSERT_TRUE(runTask(store->setString(QStringLiteral("locale"), QStringLiteral("en"))));
    EXPECT_EQ(modeOf(file), 0600u);
}

// Set aside, so that no later start reads it again, and kept for a look.
TEST_F(PreferencesStoreTest, UnparsableFileOpensEmptyAndIsSetAside)
{
    // Well-formed JSON apart from its 20000 levels of nested arrays. The store must still treat it
    // like a damaged file.
    const QByteArray deep = R"({"locale": )" + QByteArray(20000, '[') + QByteArray(20000, ']') + "}";
    // The cases are broken syntax, an unclosed object, top-level values that are not objects, an
    // empty file, bytes that are not valid UTF-8, and the deep nesting.
    const QByteArray cases[] = {
        "{not json", R"({"locale": "en")", "[1, 2]", R"("text")", "", "\xff\xfe{}", deep,
    };
    ASSERT_TRUE(QDir().mkpath(folder()));
    for (const QByteArray &corrupt : cases) {
        SCOPED_TRACE(corrupt.left(40).toStdString());
        writeFile(path(), corrupt);
        {
            LogCapture capture;
            const auto store = PreferencesStore::open(path());
            EXPECT_TRUE(store->keys().isEmpty());
            EXPECT_EQ(store->getString(QStringLiteral("locale")), std::nullopt);
#ifndef NDEBUG
            // One critical message in the category is expected, and only in builds without NDEBUG.
            EXPECT_EQ(capture.count(QtCriticalMsg, QStringLiteral("norvelanta")), 1);
#endif
        }
        // The damaged file is moved, not deleted: its bytes must be found unchanged under
        // ".corrupt".
        EXPECT_FALSE(QFileInfo::exists(path()));
        EXPECT_EQ(readFile(path() + QStringLiteral(".corrupt")), corrupt);

        // After the set-aside, a new store at the same path starts empty and saves normally.
        auto store = PreferencesStore::open(path());
        ASSERT_TRUE(runTask(store->setString(QStringLiteral("locale"), QStringLiteral("ar"))));
        const auto reopened = PreferencesStore::open(path());
        EXPECT_EQ(reopened->keys(), QStringList({QStringLiteral("locale")}));
        EXPECT_EQ(reopened->getString(QStringLiteral("locale")), QStringLiteral("ar"));
    }
}

// Nothing but a regular file of bounded size is read: a FIFO in its place
// would hold the start for ever, a link to /dev/zero fill the memory.
// Either is set aside like a damaged file, and the store says its entries
// are lost.
TEST_F(PreferencesStoreTest, NoRegularFileOrAnOversizedOneIsSetAsideUnread)
{
    ASSERT_TRUE(QDir().mkpath(folder()));
    // A well-formed object, only too long: it would open with its entry.
    const QByteArray oversized = R"({"locale": "ar")"
        + QByteArray(qsizetype(PreferencesStore::maxFileBytes), ' ') + "}";
    const std::function<void()> damages[] = {
        [&] { ASSERT_EQ(::mkfifo(QFile::encodeName(path()).constData(), 0600), 0); },
        [&] { ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), path())); },
        [&] { writeFile(path(), oversized); },
    };
    const char *names[] = {"fifo", "link to /dev/zero", "oversized"};
    for (std::size_t i = 0; i < std::size(damages); ++i) {
        SCOPED_TRACE(names[i]);
        // Removes the previous iteration's ".corrupt", so the check below sees only this
        // iteration's.
        QFile::remove(path() + QStringLiteral(".corrupt"));
        damages[i]();
        {
            LogCapture capture;
            const auto store = PreferencesStore::open(path());
            EXPECT_TRUE(store->keys().isEmpty());
            // The store reports lost entries for these cases. The next open, with nothing at the
            // path, reports none.
            EXPECT_TRUE(store->entriesLost());
#ifndef NDEBUG
            EXPECT_EQ(capture.count(QtCriticalMsg, QStringLiteral("norvelanta")), 1);
#endif
        }
        // exists() follows symlinks, so isSymLink() is needed to see the link itself.
        EXPECT_FALSE(QFileInfo::exists(path()) || QFileInfo(path()).isSymLink());
        EXPECT_TRUE(QFileInfo::exists(path() + QStringLiteral(".corrupt"))
                    || QFileInfo(path() + QStringLiteral(".corrupt")).isSymLink());

        auto store = PreferencesStore::open(path());
        EXPECT_FALSE(store->entriesLost());
        ASSERT_TRUE(runTask(store->setString(QStringLiteral("locale"), QStringLiteral("en"))));
        EXPECT_EQ(PreferencesStore::open(path())->getString(QStringLiteral("locale")), QStringLiteral("en"));
        EXPECT_FALSE(PreferencesStore::open(path())->entriesLost());
        // Clears the path, because mkfifo and QFile::link both fail when something is already
        // there.
        QFile::remove(path());
    }
}

// Awaits the tasks in vector order and returns their results in that same order.
QCoro::Task<std::vector<bool>> allOf(std::vector<QCoro::Task<bool>> tasks)
{
    std::vector<bool> results;
    for (auto &task : tasks)
        results.push_back(co_await std::move(task));
    co_return results;
}

TEST_F(PreferencesStoreTest, WritesLeaveTheCallerAtOnceAndReachTheFileInOrderOnTheWriterThread)
{
    // A writer of the test's own, so WriterGate can hold its thread.
    auto writer = std::make_shared<SerialFileWriter>();
    auto store = PreferencesStore::open(path(), writer);
    std::vector<QCoro::Task<bool>> writes;
    {
        // With the writer's thread held, every call still comes back: the
        // calling thread never writes the file itself.
        WriterGate gate(*writer);
        for (int i = 0; i < 100; ++i) {
            writes.push_back(store->setInt(QStringLiteral("count"), i));
            writes.push_back(store->setString(QStringLiteral("text"), QString::number(i)));
            // Reads come from memory, so they show the newest value before any write has run.
            ASSERT_EQ(store->getInt(QStringLiteral("count")), i) << "reads see the newest value at once";
            ASSERT_EQ(store->getString(QStringLiteral("text")), QString::number(i));
        }
        writes.push_back(store->remove(QStringLiteral("text")));
        EXPECT_FALSE(store->containsKey(QStringLiteral("text")));
        EXPECT_FALSE(QFileInfo::exists(path())) << "nothing is written while the writer is held";
    }

    const std::vector<bool> results = runTask(allOf(std::move(writes)));
    // 201 results: two setters in each of 100 rounds, plus the remove.
    EXPECT_EQ(results, std::vector<bool>(201, true));
    const auto reopened = PreferencesStore::open(path());
    // The file ends with the last count, 99, and without the removed key.
    EXPECT_EQ(reopened->getInt(QStringLiteral("count")), 99);
    EXPECT_FALSE(reopened->containsKey(QStringLiteral("text")));
}

TEST_F(PreferencesStoreTest, AQueuedWriteThatFailsIsTakenBackAndNoLaterWriteSavesIt)
{
    auto writer = std::make_shared<SerialFileWriter>();
    auto store = PreferencesStore::open(path(), writer);
    ASSERT_TRUE(runTask(store->setString(QStringLiteral("locale"), QStringLiteral("en"))));

    // The folder is broken and mended on the writer's thread, between the
    // queued writes, so that exactly the middle one fails.
    const QString folder = this->folder();
    // Queues a job on the writer's thread between the store's writes. The job reports success, and
    // its result is discarded.
    auto onWriter = [&](std::function<void()> step) {
        (void)writer->submit([step] {
            step();
            return FileWriteResult::success();
        });
    };
    std::vector<QCoro::Task<bool>> writes;
    {
        WriterGate gate(*writer);
        writes.push_back(store->setString(QStringLiteral("locale"), QStringLiteral("ar")));
        // Moves the folder aside and leaves an empty file in its place, so the next save fails.
        onWriter([folder] {
            QDir().rename(folder, folder + ".moved");
            QFile blocker(folder);
            (void)blocker.open(QIODevice::WriteOnly);
        });
        writes.push_back(store->setBool(QStringLiteral("onboarding_seen"), true));
        onWriter([folder] {
            QFile::remove(folder);
            QDir().rename(folder + ".moved", folder);
        });
        writes.push_back(store->setInt(QStringLiteral("count"), 5));
        // Before the writer runs, memory already shows the value whose save will fail.
        EXPECT_EQ(store->getBool(QStringLiteral("onboarding_seen")), true);
    }

    // The middle write fails and is taken back. The later write, saved after the mend, must not
    // bring the failed value into the file.
    EXPECT_EQ(runTask(allOf(std::move(writes))), (std::vector<bool>{true, false, true}));
    const auto reopened = PreferencesStore::open(path());
    // The check applies both to the store's memory and to the file as a fresh open reads it.
    for (const PreferencesStore *seen : {store.get(), reopened.get()}) {
        EXPECT_EQ(seen->getString(QStringLiteral("locale")), QStringLiteral("ar"));
        EXPECT_FALSE(seen->containsKey(QStringLiteral("onboarding_seen")));
        EXPECT_EQ(seen->getInt(QStringLiteral("count")), 5);
    }
}

// Dropping a store leaves none of its queued writes unwritten, whether it owns its writer or
// shares one.
TEST_F(PreferencesStoreTest, PendingWritesAreFinishedWhenTheStoreGoes)
{
    {
        SCOPED_TRACE("a writer of its own");
        auto store = PreferencesStore::open(path());
        for (int i = 0; i < 50; ++i)
            (void)store->setInt(QStringLiteral("count"), i);
        store.reset();
        EXPECT_EQ(PreferencesStore::open(path())->getInt(QStringLiteral("count")), 49);
    }
    {
        SCOPED_TRACE("a shared writer");
        auto writer = std::make_shared<SerialFileWriter>();
        auto store = PreferencesStore::open(path(), writer);
        {
            WriterGate gate(*writer);
            for (int i = 0; i < 50; ++i)
                (void)store->setInt(QStringLiteral("count"), 100 + i);
            // The store goes while the writer is still held, so all 50 writes are still queued
            // when it is destroyed.
            store.reset();
        }
        // The file is read back only after the gate is released and the last reference to the
        // writer is dropped.
        writer.reset();
        EXPECT_EQ(PreferencesStore::open(path())->getInt(QStringLiteral("count")), 149);
    }
}

} // namespace

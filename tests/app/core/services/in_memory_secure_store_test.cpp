/*
 * Tests an in-memory secure store whose read, write and remove each return a coroutine task that
 * runTask drives to its end. One test checks seeding through the constructor, overwriting and
 * removing. A table-driven test arms an injected failure with failNext and checks three things for
 * each operation: the thrown SecureStoreError does not contain the stored secret, the entries are
 * unchanged, and the next call succeeds. The last test shows that failNext(n) fails the next n
 * awaited operations, and that the error surfaces on awaiting rather than when the task is
 * created.
 */
#include "core/services/in_memory_secure_store.h"

#include "support/run_task.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using norvelanta::test::runTask;

// The failure test searches each error message for kSecret to check that the stored value stays
// out of it.
const QString kKey = QStringLiteral("auth_token");
const QString kSecret = QStringLiteral("s3cret-value");

TEST(InMemorySecureStore, ReadsWritesOverwritesAndRemoves)
{
    // Seeded through the constructor. The final entries() check expects this key alone, which
    // shows that remove touched only kKey.
    InMemorySecureStore store({{QStringLiteral("app_encryption_key"), QStringLiteral("k")}});
    EXPECT_EQ(runTask(store.read(QStringLiteral("app_encryption_key"))), QStringLiteral("k"));
    EXPECT_EQ(runTask(store.read(kKey)), std::nullopt);

    runTask(store.write(kKey, QStringLiteral("one")));
    // The second write replaces the first value rather than failing or keeping both.
    runTask(store.write(kKey, QStringLiteral("two")));
    EXPECT_EQ(runTask(store.read(kKey)), QStringLiteral("two"));

    runTask(store.remove(kKey));
    EXPECT_EQ(runTask(store.read(kKey)), std::nullopt);
    // Removing a key that is already gone is not an error.
    EXPECT_NO_THROW(runTask(store.remove(kKey)));
    EXPECT_EQ(store.entries().keys(), QStringList({QStringLiteral("app_encryption_key")}));
}

// One store operation under a name; SCOPED_TRACE prints the name so a failing loop pass says which
// operation it was.
struct Operation {
    const char *name;
    std::function<void(InMemorySecureStore &)> run;
};

const Operation kOperations[] = {
    {"read", [](InMemorySecureStore &s) { runTask(s.read(kKey)); }},
    {"write", [](InMemorySecureStore &s) { runTask(s.write(kKey, QStringLiteral("new-") + kSecret)); }},
    {"remove", [](InMemorySecureStore &s) { runTask(s.remove(kKey)); }},
};

TEST(InMemorySecureStore, InjectedFailureThrowsOnceChangesNothingAndHidesTheValue)
{
    for (const Operation &op : kOperations) {
        SCOPED_TRACE(op.name);
        // A fresh seeded store per operation, so an earlier operation's effect cannot change this
        // one's expectations.
        InMemorySecureStore store({{kKey, kSecret}});
        store.failNext();
        try {
            op.run(store);
            ADD_FAILURE() << "no SecureStoreError";
        } catch (const SecureStoreError &e) {
            EXPECT_EQ(QString::fromStdString(e.what()).indexOf(kSecret), -1) << e.what();
        }
        // A failed attempt leaves the seeded map exactly as it was: a failed write stores nothing
        // new, and a failed remove keeps the key.
        EXPECT_EQ(store.entries(), (QMap<QString, QString>{{kKey, kSecret}}));

        // failNext() with no count arms one failure, which the first call used up, so the same
        // operation now succeeds.
        EXPECT_NO_THROW(op.run(store));
    }
}

TEST(InMemorySecureStore, FailsExactlyTheRequestedNumberOfOperationsWhenAwaited)
{
    InMemorySecureStore store;
    store.failNext(2);
    // Like a real store, the call itself does not throw: the awaiting does.
    QCoro::Task<void> pending = store.write(kKey, kSecret);
    EXPECT_THROW(runTask(std::move(pending)), SecureStoreError);
    EXPECT_THROW(runTask(store.read(kKey)), SecureStoreError);
    // Third operation: both armed failures are used up, so the value is stored and read back.
    runTask(store.write(kKey, kSecret));
    EXPECT_EQ(runTask(store.read(kKey)), kSecret);
}

} // namespace

/*
 * Runs the keychain-backed secure store against the real Secret Service on the D-Bus session bus.
 * Each fixture builds its store under a fresh random service name, so entries from other runs or
 * tests cannot collide, and TearDown removes the test key afterwards. When no Secret Service owns
 * its bus name, SetUp skips the test. Under CI it fails instead, so a missing keyring cannot pass
 * unnoticed.
 */
#include "core/services/keychain_secure_store.h"

#include "support/run_task.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QUuid>

#include <gtest/gtest.h>

namespace {

using norvelanta::test::runTask;

// True only when the session bus is connected, has an interface object, and some process owns the
// Secret Service name.
bool secretServiceRunning()
{
    const QDBusConnection bus = QDBusConnection::sessionBus();
    return bus.isConnected() && bus.interface()
        && bus.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.secrets")).value();
}

QString uniqueService()
{
    return QStringLiteral("Norvelanta-test-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// Runs against the real Secret Service, under a service name of its own.
class KeychainSecureStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (secretServiceRunning())
            return;
        const char *why = "no Secret Service on the session bus; run the test through scripts/with-keyring";
        // Under CI a missing service is a failure rather than a skip, so the suite cannot pass by
        // not running.
        if (qEnvironmentVariable("CI") == QLatin1String("true"))
            FAIL() << why;
        GTEST_SKIP() << why;
    }

    void TearDown() override
    {
        // Matches a skipped SetUp: with no service there is nothing to clean up.
        if (!secretServiceRunning())
            return;
        try {
            runTask(m_store.remove(m_key));
        } catch (const std::exception &) {
            // Best effort: the test has already reported what went wrong.
        }
    }

    KeychainSecureStore m_store{uniqueService()};
    const QString m_key = QStringLiteral("auth_token");
};

TEST_F(KeychainSecureStoreTest, WritesReadsOverwritesAndRemoves)
{
    runTask(m_store.write(m_key, QStringLiteral("first-token")));
    EXPECT_EQ(runTask(m_store.read(m_key)), QStringLiteral("first-token"));

    // Arabic letters and an emoji outside the Basic Multilingual Plane check that the value
    // round-trips intact through the service.
    const QString second = QStringLiteral("second-توكن-😀");
    runTask(m_store.write(m_key, second));
    EXPECT_EQ(runTask(m_store.read(m_key)), second);

    // Entries belong to their service name.
    KeychainSecureStore other(uniqueService());
    EXPECT_EQ(runTask(other.read(m_key)), std::nullopt);

    runTask(m_store.remove(m_key));
    EXPECT_EQ(runTask(m_store.read(m_key)), std::nullopt);
    // A second remove of the same, now absent, key is not an error.
    EXPECT_NO_THROW(runTask(m_store.remove(m_key)));
}

TEST_F(KeychainSecureStoreTest, MissingKeyReadsAsNullopt)
{
    EXPECT_EQ(runTask(m_store.read(QStringLiteral("never_written"))), std::nullopt);
}

} // namespace

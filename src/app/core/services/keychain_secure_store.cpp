#include "core/services/keychain_secure_store.h"

#include <QCoro/QCoroSignal>
#include <qt6keychain/keychain.h>

#include <utility>

#include "core/utils/logger.h"
#include "state/within_time.h"

#ifdef Q_OS_LINUX
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusVariant>
#include <QCoro/QCoroDBusPendingCall>
#endif

namespace {

// Jobs delete themselves once they have finished: a job abandoned by its
// coroutine still completes and cleans up, and deleting a running job would
// leave the backend calling into freed memory. The finished signal is
// delivered before that deletion, so results are read as soon as the awaiting
// coroutine resumes.
void prepare(QKeychain::Job &job, const QString &key)
{
    job.setKey(key);
    job.setInsecureFallback(false);
    job.setAutoDelete(true);
}

QCoro::Task<> waitFor(QKeychain::Job *job)
{
    // Connect before starting, so that no completion can be missed.
    auto finished = qCoro(job, &QKeychain::Job::finished);
    job->start();
    co_await finished;
}

// Runs the job within the time limit. Past it the job is left to finish (and
// delete itself) on its own, and the operation fails.
QCoro::Task<> run(QKeychain::Job *job, const char *operation, QString key, std::shared_ptr<state::Clock> clock)
{
    QCoro::Task<> finishing = waitFor(job);
    QCoro::Task<bool> waiting = state::finishedWithin(std::move(clock), KeychainSecureStore::kTimeLimit, std::move(finishing));
    if (co_await std::move(waiting))
        co_return;
    const QString why = QStringLiteral("secure store: no keyring answered within %1 ms to %2 \"%3\"")
                            .arg(KeychainSecureStore::kTimeLimit.count())
                            .arg(QLatin1String(operation), key);
    Logger::e(why);
    throw SecureStoreUnavailableError(why);
}

[[noreturn]] void fail(const char *operation, const QString &key, const QKeychain::Job &job)
{
    const QString why = QStringLiteral("secure store: could not %1 \"%2\" (error %3): %4")
                            .arg(QLatin1String(operation), key)
                            .arg(int(job.error()))
                            .arg(job.errorString());
    // No Secret Service on the bus, or one that cannot keep anything (no
    // collection to write to, a prompt that cannot show): the keyring is as
    // good as absent, and the learner is told so. A refusal by the learner
    // is not that.
    if (job.error() == QKeychain::NoBackendAvailable || job.error() == QKeychain::OtherError ||
        job.error() == QKeychain::AccessDenied) {
        Logger::e(why);
        throw SecureStoreUnavailableError(why);
    }
    throw SecureStoreError(why);
}

// Whether the Secret Service's default collection, where entries are stored,
// is locked. A read from a locked keyring whose unlock prompt was dismissed
// or could not be shown comes back as "not found": this tells the two apart.
// Anything unclear counts as not locked.
QCoro::Task<bool> defaultCollectionLocked()
{
#ifdef Q_OS_LINUX
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        co_return false;
    QDBusMessage question = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.secrets"), QStringLiteral("/org/freedesktop/secrets/aliases/default"),
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    question << QStringLiteral("org.freedesktop.Secret.Collection") << QStringLiteral("Locked");
    const QDBusPendingCall pending = bus.asyncCall(question, 5000);
    const QDBusMessage answer = co_await pending;
    if (answer.type() != QDBusMessage::ReplyMessage || answer.arguments().isEmpty())
        co_return false;
    co_return answer.arguments().constFirst().value<QDBusVariant>().variant().toBool();
#else
    co_return false;
#endif
}

} // namespace

KeychainSecureStore::KeychainSecureStore(QString service, std::shared_ptr<state::Clock> clock)
    : m_service(std::move(service)), m_clock(clock ? std::move(clock) : std::make_shared<state::RealClock>())
{
}

QString KeychainSecureStore::service() const
{
    return m_service;
}

QCoro::Task<std::optional<QString>> KeychainSecureStore::read(QString key)
{
    auto *job = new QKeychain::ReadPasswordJob(m_service);
    prepare(*job, key);
    QCoro::Task<> running = run(job, "read", key, m_clock);
    co_await std::move(running);
    switch (job->error()) {
    case QKeychain::NoError:
        co_return job->textData();
    case QKeychain::EntryNotFound:
        break;
    default:
        fail("read", key, *job);
    }
    QCoro::Task<bool> asking = defaultCollectionLocked();
    if (co_await std::move(asking))
        throw SecureStoreLockedError(QStringLiteral("secure store: could not read \"%1\": the keyring is locked").arg(key));
    co_return std::nullopt;
}

QCoro::Task<void> KeychainSecureStore::write(QString key, QString value)
{
    auto *job = new QKeychain::WritePasswordJob(m_service);
    prepare(*job, key);
    job->setTextData(value);
    QCoro::Task<> running = run(job, "write", key, m_clock);
    co_await std::move(running);
    if (job->error() != QKeychain::NoError)
        fail("write", key, *job);
}

QCoro::Task<void> KeychainSecureStore::remove(QString key)
{
    auto *job = new QKeychain::DeletePasswordJob(m_service);
    prepare(*job, key);
    QCoro::Task<> running = run(job, "remove", key, m_clock);
    co_await std::move(running);
    // Nothing to remove is what the caller wanted.
    if (job->error() != QKeychain::NoError && job->error() != QKeychain::EntryNotFound)
        fail("remove", key, *job);
}

#include "core/services/keychain_secure_store.h"

#include <QCoro/QCoroSignal>
#include <qt6keychain/keychain.h>

#include <utility>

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

QCoro::Task<void> run(QKeychain::Job *job)
{
    // Connect before starting, so that no completion can be missed.
    auto finished = qCoro(job, &QKeychain::Job::finished);
    job->start();
    co_await finished;
}

SecureStoreError failure(const char *operation, const QString &key, const QKeychain::Job &job)
{
    return SecureStoreError(QStringLiteral("secure store: could not %1 \"%2\" (error %3): %4")
                                .arg(QLatin1String(operation), key)
                                .arg(int(job.error()))
                                .arg(job.errorString()));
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

KeychainSecureStore::KeychainSecureStore(QString service)
    : m_service(std::move(service))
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
    co_await run(job);
    switch (job->error()) {
    case QKeychain::NoError:
        co_return job->textData();
    case QKeychain::EntryNotFound:
        break;
    default:
        throw failure("read", key, *job);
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
    co_await run(job);
    if (job->error() != QKeychain::NoError)
        throw failure("write", key, *job);
}

QCoro::Task<void> KeychainSecureStore::remove(QString key)
{
    auto *job = new QKeychain::DeletePasswordJob(m_service);
    prepare(*job, key);
    co_await run(job);
    // Nothing to remove is what the caller wanted.
    if (job->error() != QKeychain::NoError && job->error() != QKeychain::EntryNotFound)
        throw failure("remove", key, *job);
}

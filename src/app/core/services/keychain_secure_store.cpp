#include "core/services/keychain_secure_store.h"

#include <QCoro/QCoroSignal>
#include <qt6keychain/keychain.h>

#include <utility>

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
        co_return std::nullopt;
    default:
        throw failure("read", key, *job);
    }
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

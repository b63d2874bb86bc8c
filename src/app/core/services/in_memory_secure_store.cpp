/*
 * Keeps entries in a QMap. Every read, write and remove checks the failure counter first, before
 * any change, so an injected failure leaves the map untouched.
 */
#include "core/services/in_memory_secure_store.h"

#include <utility>

InMemorySecureStore::InMemorySecureStore(QMap<QString, QString> entries)
    : m_entries(std::move(entries))
{
}

QCoro::Task<std::optional<QString>> InMemorySecureStore::read(QString key)
{
    throwIfFailing("read", key);
    const auto it = m_entries.constFind(key);
    if (it == m_entries.cend())
        co_return std::nullopt;
    co_return *it;
}

QCoro::Task<void> InMemorySecureStore::write(QString key, QString value)
{
    throwIfFailing("write", key);
    m_entries.insert(key, value);
    co_return;
}

QCoro::Task<void> InMemorySecureStore::remove(QString key)
{
    throwIfFailing("remove", key);
    m_entries.remove(key);
    co_return;
}

void InMemorySecureStore::failNext(int operations)
{
    m_failures = operations;
}

QMap<QString, QString> InMemorySecureStore::entries() const
{
    return m_entries;
}

void InMemorySecureStore::throwIfFailing(const char *operation, const QString &key)
{
    // After failNext(2), two calls throw and each lowers the counter; the third proceeds. A count
    // of zero or below makes nothing fail.
    if (m_failures <= 0)
        return;
    --m_failures;
    throw SecureStoreError(QStringLiteral("secure store: injected failure to %1 \"%2\"")
                               .arg(QLatin1String(operation), key));
}

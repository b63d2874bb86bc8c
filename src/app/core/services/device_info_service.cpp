/*
 * Builds a device identifier. SystemDeviceInfoClient fills part of a DeviceInfoRecord once and
 * caches it. DeviceInfoService::getDeviceId awaits the record, joins its 25 fields with "|" and
 * hashes the result with SHA-256 into hex. Any failure yields "unknown-device" instead of an
 * exception.
 */
#include "core/services/device_info_service.h"

#include <thread>

#include <pwd.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QDateTime>
#include <QStringList>
#include <QSysInfo>

#include "core/utils/logger.h"

namespace {

// getpwuid_r writes into the caller's buffer, so this lookup needs no shared static state.
QString currentUserName() {
    // The account's name, not an environment variable anyone can set.
    struct passwd entry {};
    struct passwd *result = nullptr;
    char buffer[4096];
    // A missing entry or a buffer too small for it gives an empty name, which still joins as an
    // empty field.
    if (getpwuid_r(getuid(), &entry, buffer, sizeof buffer, &result) == 0 && result != nullptr)
        return QString::fromLocal8Bit(result->pw_name);
    return QString();
}

// Bytes 0x01 and 0xFF give "[1, 255]"; an absent value and an empty one both give "[]".
QString bytesText(const std::optional<QByteArray> &bytes) {
    QStringList values;
    if (bytes)
        for (const char byte : *bytes)
            values.append(QString::number(static_cast<unsigned char>(byte)));
    return QLatin1Char('[') + values.join(QStringLiteral(", ")) + QLatin1Char(']');
}

} // namespace

QCoro::Task<DeviceInfoRecord> SystemDeviceInfoClient::deviceInfo() {
    // Filled on the first call only. Later calls return the cached values even if the host name
    // has changed since.
    if (!m_record) {
        DeviceInfoRecord record;
        record.computerName = QSysInfo::machineHostName();
        // The standard allows 0 here when the count is unknown; the field then joins as "0".
        record.numberOfCores = static_cast<qint64>(std::thread::hardware_concurrency());
        record.userName = currentUserName();
        record.deviceId = QString::fromLatin1(QSysInfo::machineUniqueId());
        m_record = record;
    }
    // A copy: the kept record must never be moved from.
    DeviceInfoRecord copy = *m_record;
    co_return copy;
}

DeviceInfoService::DeviceInfoService(std::shared_ptr<DeviceInfoClient> client) : m_client(std::move(client)) {}

// Both catch clauses log and fall through to the same fallback, so the coroutine never rethrows.
QCoro::Task<QString> DeviceInfoService::getDeviceId() {
    try {
        const DeviceInfoRecord record = co_await m_client->deviceInfo();
        co_return digestOf(joinedText(record));
    } catch (const std::exception &failure) {
        Logger::e(QStringLiteral("Failed to read the device information: ") + QString::fromUtf8(failure.what()));
    } catch (...) {
        Logger::e(QStringLiteral("Failed to read the device information"));
    }
    co_return QStringLiteral("unknown-device");
}

QString DeviceInfoService::joinedText(const DeviceInfoRecord &r) {
    QString productName = r.productName;
    // At buildNumber 22000 or higher, every "10" in the product name becomes "11" before hashing;
    // below that, the name is hashed as given.
    if (r.buildNumber >= 22000) productName.replace(QStringLiteral("10"), QStringLiteral("11"));
    // The time is formatted in the local zone, so one record can hash differently under another
    // time zone.
    const QString installDate = QDateTime::fromSecsSinceEpoch(r.installDateSeconds, Qt::LocalTime)
                                    .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    const QStringList values{
        r.computerName,
        QString::number(r.numberOfCores),
        QString::number(r.systemMemoryInMegabytes),
        r.userName,
        QString::number(r.majorVersion),
        QString::number(r.minorVersion),
        QString::number(r.buildNumber),
        QString::number(r.platformId),
        r.csdVersion,
        QString::number(r.servicePackMajor),
        QString::number(r.servicePackMinor),
        QString::number(r.suitMask),
        QString::number(r.productType),
        QString::number(r.reserved),
        r.buildLab,
        r.buildLabEx,
        bytesText(r.digitalProductId),
        r.displayVersion,
        r.editionId,
        installDate,
        r.productId,
        productName,
        r.registeredOwner,
        r.releaseId,
        r.deviceId,
    };
    // A "|" inside a text value is not escaped, so the field order alone separates the values.
    return values.join(QLatin1Char('|'));
}

QString DeviceInfoService::digestOf(const QString &joined) {
    // toHex gives lowercase hexadecimal: 32 digest bytes become 64 characters.
    return QString::fromLatin1(QCryptographicHash::hash(joined.toUtf8(), QCryptographicHash::Sha256).toHex());
}

const state::Provider<std::shared_ptr<DeviceInfoService>> deviceInfoServiceProvider(
    [](state::Ref) { return std::make_shared<DeviceInfoService>(std::make_shared<SystemDeviceInfoClient>()); },
    state::Disposal::KeepAlive);

#pragma once

#include <memory>
#include <optional>

#include <QByteArray>
#include <QCoroTask>
#include <QString>

#include "state/providers.h"

// The device's identity values, in the order they are joined. Text values are
// empty and numbers 0 where the system has no such value.
struct DeviceInfoRecord {
    QString computerName;
    qint64 numberOfCores = 0;
    qint64 systemMemoryInMegabytes = 0;
    QString userName;
    qint64 majorVersion = 0;
    qint64 minorVersion = 0;
    qint64 buildNumber = 0;
    qint64 platformId = 0;
    QString csdVersion;
    qint64 servicePackMajor = 0;
    qint64 servicePackMinor = 0;
    qint64 suitMask = 0;
    qint64 productType = 0;
    qint64 reserved = 0;
    QString buildLab;
    QString buildLabEx;
    std::optional<QByteArray> digitalProductId;
    QString displayVersion;
    QString editionId;
    qint64 installDateSeconds = 0; // since 1970-01-01 UTC
    QString productId;
    QString productName;
    QString registeredOwner;
    QString releaseId;
    QString deviceId;

    bool operator==(const DeviceInfoRecord &) const = default;
};

// Where the record comes from. It may throw.
class DeviceInfoClient {
public:
    virtual ~DeviceInfoClient() = default;
    virtual QCoro::Task<DeviceInfoRecord> deviceInfo() = 0;
};

// This system's record, read once and kept: host name, processor count, user
// name and the machine's unique id; values that change with system updates
// are left empty, so that the identifier survives them.
class SystemDeviceInfoClient final : public DeviceInfoClient {
public:
    QCoro::Task<DeviceInfoRecord> deviceInfo() override;

private:
    std::optional<DeviceInfoRecord> m_record;
};

// The device identifier sent as "device_id".
class DeviceInfoService {
public:
    explicit DeviceInfoService(std::shared_ptr<DeviceInfoClient> client);

    // 64 lowercase hexadecimal characters of the SHA-256 of joinedText, or
    // "unknown-device" when the record cannot be read. Never fails.
    QCoro::Task<QString> getDeviceId();

    // The 25 values as text, in order, joined with "|". Dates are local time.
    static QString joinedText(const DeviceInfoRecord &record);
    static QString digestOf(const QString &joined);

private:
    std::shared_ptr<DeviceInfoClient> m_client;
};

extern const state::Provider<std::shared_ptr<DeviceInfoService>> deviceInfoServiceProvider;

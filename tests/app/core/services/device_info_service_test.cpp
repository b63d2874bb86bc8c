/*
 * Checks how the device service turns a device information record into an identifier. The fields
 * are joined with '|' in a fixed order into 25 values, and the joined text is digested into a
 * 64-character lowercase hex string. getDeviceId() returns that digest, or "unknown-device" when
 * the client throws. A fixed client serves set records or a failure, while the last test reads the
 * real system through SystemDeviceInfoClient and checks the identifier stays the same across
 * calls.
 */
#include <gtest/gtest.h>

#include <ctime>
#include <stdexcept>

#include <QRegularExpression>
#include <QSysInfo>

#include "core/services/device_info_service.h"
#include "support/run_task.h"

namespace {

using norvelanta::test::runTask;

// Returns its record, or throws when built with none, to drive the service's failure path.
class FixedClient final : public DeviceInfoClient {
public:
    explicit FixedClient(std::optional<DeviceInfoRecord> record) : m_record(std::move(record)) {}
    QCoro::Task<DeviceInfoRecord> deviceInfo() override {
        if (!m_record) throw std::runtime_error("no device information");
        co_return *m_record;
    }

private:
    std::optional<DeviceInfoRecord> m_record;
};

// Fills every field the record offers; the expected joined text shows which ones come out
// rewritten or reformatted.
DeviceInfoRecord fullRecord() {
    DeviceInfoRecord r;
    r.computerName = QStringLiteral("DESK-7");
    r.numberOfCores = 8;
    r.systemMemoryInMegabytes = 16384;
    r.userName = QStringLiteral("mona");
    r.majorVersion = 10;
    r.minorVersion = 0;
    r.buildNumber = 22631;
    r.platformId = 2;
    r.csdVersion = QString();
    r.suitMask = 256;
    r.productType = 1;
    r.buildLab = QStringLiteral("22621.ni_release");
    r.digitalProductId = QByteArray("\x01\x00\xff", 3);
    r.displayVersion = QStringLiteral("23H2");
    r.editionId = QStringLiteral("Professional");
    r.installDateSeconds = 1700000000;
    r.productId = QStringLiteral("00330-80000");
    r.productName = QStringLiteral("Windows 10 Pro");
    r.registeredOwner = QStringLiteral("Mona");
    r.releaseId = QStringLiteral("2009");
    r.deviceId = QStringLiteral("{A1B2}");
    return r;
}

class DeviceInfoServiceTest : public ::testing::Test {
protected:
    // Dates are written in local time; these expectations are UTC's.
    void SetUp() override {
        // Setting TZ and calling tzset() makes the local-time formatting of the install date come
        // out as UTC, which the expected texts assume.
        qputenv("TZ", "UTC");
        tzset();
    }
};

TEST_F(DeviceInfoServiceTest, JoinsTheValuesInOrderAndDigestsThem) {
    struct Case {
        DeviceInfoRecord record;
        QString joined;
        QString digest;
    };
    // In the full record, build 22631 turns the product name into Windows 11 Pro. The install
    // seconds become a date with milliseconds, and the product id bytes are written as a decimal
    // list. Fields left unset come out as 0 or empty.
    const Case cases[] = {
        {fullRecord(),
         QStringLiteral("DESK-7|8|16384|mona|10|0|22631|2||0|0|256|1|0|22621.ni_release||[1, 0, 255]|23H2|"
                        "Professional|2023-11-14 22:13:20.000|00330-80000|Windows 11 Pro|Mona|2009|{A1B2}"),
         QStringLiteral("df25c94bbdf76ecc98e2c8c5a679c838b0b99ab0d04df0d08be69ba0643519a7")},
        // Nothing known: empty texts side by side, "[]" and the start of 1970.
        {DeviceInfoRecord{}, QStringLiteral("|0|0||0|0|0|0||0|0|0|0|0|||[]|||1970-01-01 00:00:00.000|||||"),
         QStringLiteral("d4c0a3a1ba4837bcaa86a1041e076dc8d67d49c22fd9ee5c0fa2a4bb950607a1")},
    };
    for (const Case &c : cases) {
        const QString joined = DeviceInfoService::joinedText(c.record);
        EXPECT_EQ(joined, c.joined);
        // 24 separators means 25 fields, for the empty record too, so no field is dropped when its
        // value is empty.
        EXPECT_EQ(joined.count(QLatin1Char('|')), 24);
        EXPECT_EQ(DeviceInfoService::digestOf(joined), c.digest);
        DeviceInfoService service(std::make_shared<FixedClient>(c.record));
        // Going through the service with a fixed client must give the same digest as joining and
        // digesting directly.
        EXPECT_EQ(runTask(service.getDeviceId()), c.digest);
    }
}

TEST_F(DeviceInfoServiceTest, AnEarlierBuildKeepsTheProductName) {
    DeviceInfoRecord r = fullRecord();
    // With build 19045 the product name is written as given, without the rewrite seen for build
    // 22631.
    r.buildNumber = 19045;
    EXPECT_TRUE(DeviceInfoService::joinedText(r).contains(QStringLiteral("|Windows 10 Pro|")));
}

TEST_F(DeviceInfoServiceTest, AFailureGivesTheUnknownDevice) {
    DeviceInfoService service(std::make_shared<FixedClient>(std::nullopt));
    EXPECT_EQ(runTask(service.getDeviceId()), QStringLiteral("unknown-device"));
}

TEST_F(DeviceInfoServiceTest, ThisSystemGivesTheSameIdentifierFromItsStableValues) {
    // Reads the running system; values that change with system updates are left at 0 or empty, so
    // the identifier survives updates.
    auto client = std::make_shared<SystemDeviceInfoClient>();
    const DeviceInfoRecord record = runTask(client->deviceInfo());
    EXPECT_EQ(record.computerName, QSysInfo::machineHostName());
    EXPECT_EQ(record.deviceId, QString::fromLatin1(QSysInfo::machineUniqueId()));
    EXPECT_GT(record.numberOfCores, 0);
    EXPECT_FALSE(record.userName.isEmpty());
    // Values that change with system updates stay empty.
    EXPECT_EQ(record.majorVersion, 0);
    EXPECT_TRUE(record.productName.isEmpty());

    // A second read equals the first: the client reads once and keeps the record.
    EXPECT_EQ(runTask(client->deviceInfo()), record) << "read once and kept";
    DeviceInfoService service(client);
    const QString first = runTask(service.getDeviceId());
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9a-f]{64}$")).match(first).hasMatch()) << first.toStdString();
    EXPECT_EQ(runTask(service.getDeviceId()), first);
    EXPECT_EQ(first, DeviceInfoService::digestOf(DeviceInfoService::joinedText(record)))
        << DeviceInfoService::joinedText(record).toStdString();
}

} // namespace

#pragma once

#include <optional>

#include <QList>
#include <QString>

#include <nlohmann/json.hpp>

// One line of the manual-transfer details.
struct PaymentTransactionDetail {
    std::optional<QString> title;
    std::optional<QString> value;

    static PaymentTransactionDetail fromJson(const nlohmann::ordered_json &json);
    bool operator==(const PaymentTransactionDetail &) const = default;
};

// The backend's site settings, of which the app keeps four. The reader
// checks every required key with its type; one missing or of another type
// fails the whole reading with JsonReadError.
struct GlobalConfigData {
    QList<PaymentTransactionDetail> paymentTransactionDetails;
    QString aboutUs; // HTML
    QString phone;
    bool maintenanceMode = false; // absent or null: false

    static GlobalConfigData fromJson(const nlohmann::ordered_json &json);
    bool operator==(const GlobalConfigData &) const = default;
};

// The answer of the site-settings request: {"data": {...}}.
struct GlobalConfigResponse {
    GlobalConfigData data;

    static GlobalConfigResponse fromJson(const nlohmann::ordered_json &json);
    bool operator==(const GlobalConfigResponse &) const = default;
};

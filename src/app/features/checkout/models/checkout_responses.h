#pragma once

#include <optional>

#include <QList>
#include <QString>
#include <nlohmann/json.hpp>

// The answers of the checkout calls, read strictly from the whole decoded
// body: a missing or mistyped required key throws JsonReadError.

// A reference to pay at an outlet; its expiry is shown as received.
struct Fawry {
    QString fawryCode;
    QString expireDate;
    static Fawry fromJson(const nlohmann::ordered_json &json);
};

// A mobile wallet payment; only its presence is shown.
struct Wallet {
    qint64 meezaReference = 0;
    QString meezaQrCode;
    static Wallet fromJson(const nlohmann::ordered_json &json);
};

struct CheckoutResponseData {
    std::optional<QString> paymentUrl;
    std::optional<Fawry> fawry;
    std::optional<Wallet> wallet;
    static CheckoutResponseData fromJson(const nlohmann::ordered_json &json);
};

struct CheckoutResponse {
    QString message;
    std::optional<CheckoutResponseData> data;
    static CheckoutResponse fromJson(const nlohmann::ordered_json &json);
};

struct PaymentMethodModel {
    qint64 paymentMethodId = 0;
    QString nameEn;
    QString nameAr;
    bool redirect = false;
    QString logo;
    static PaymentMethodModel fromJson(const nlohmann::ordered_json &json);
};

struct PaymentMethodData {
    std::optional<QList<PaymentMethodModel>> methods;
    static PaymentMethodData fromJson(const nlohmann::ordered_json &json);
};

struct PaymentMethodsResponse {
    std::optional<PaymentMethodData> data;
    static PaymentMethodsResponse fromJson(const nlohmann::ordered_json &json);
};

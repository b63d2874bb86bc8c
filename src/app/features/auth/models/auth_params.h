#pragma once

#include <optional>

#include <QString>
#include <nlohmann/json.hpp>

// The bodies of the account requests. Each writes its keys in the order the
// backend documents; none has a printable form, since most carry a password.

struct LoginParams {
    QString email;
    QString password;
    std::optional<QString> fcmToken; // left out when there is none
    QString deviceId;
    std::optional<QString> instructorCode; // left out when none was given

    nlohmann::ordered_json toJson() const;
    bool operator==(const LoginParams &) const = default;
};

struct RegisterParams {
    QString name;
    QString email;
    QString password;
    QString passwordConfirmation;
    QString phoneKey;                // the dialling code
    QString phone;                   // the number without it
    std::optional<QString> fcmToken; // written as null when there is none
    QString deviceId;

    nlohmann::ordered_json toJson() const;
    bool operator==(const RegisterParams &) const = default;
};

struct SendOtpParams {
    QString email;

    nlohmann::ordered_json toJson() const;
    bool operator==(const SendOtpParams &) const = default;
};

struct OtpVerificationParams {
    QString verificationCode;
    QString email;

    nlohmann::ordered_json toJson() const;
    bool operator==(const OtpVerificationParams &) const = default;
};

struct ResetPasswordParams {
    QString password;
    QString passwordConfirmation;
    QString email;

    nlohmann::ordered_json toJson() const;
    bool operator==(const ResetPasswordParams &) const = default;
};

struct ChangePasswordParams {
    QString oldPassword;
    QString newPassword;
    QString passwordConfirmation;

    nlohmann::ordered_json toJson() const;
    bool operator==(const ChangePasswordParams &) const = default;
};

struct DeleteAccountParams {
    QString password;

    nlohmann::ordered_json toJson() const;
    bool operator==(const DeleteAccountParams &) const = default;
};

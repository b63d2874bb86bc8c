#pragma once

#include <optional>

#include <QString>

// Field validators: each gives the error text to show, or nothing when the
// value is valid. A null QString stands for no value; blank is null or
// empty after trimming. The caller passes the texts from the catalogue.
class FormValidator {
public:
    FormValidator() = delete;

    static std::optional<QString> required(const QString &value, const QString &message);
    static std::optional<QString> email(const QString &value, const QString &emptyMessage,
                                        const QString &invalidMessage);
    static std::optional<QString> phone(const QString &value, const QString &emptyMessage,
                                        const QString &invalidMessage, int minLength = 6, int maxLength = 15);
    static std::optional<QString> otp(const QString &value, const QString &emptyMessage,
                                      const QString &invalidMessage);
    static std::optional<QString> confirmPassword(const QString &value, const QString &password,
                                                  const QString &emptyMessage, const QString &shortMessage,
                                                  const QString &mismatchMessage);
};

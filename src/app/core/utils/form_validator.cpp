/*
 * Checks form field texts and returns the caller's message for the first rule broken, or nullopt
 * when every rule passes. Each validator tests blankness first, so the empty message wins over the
 * others. email, phone and otp then test the trimmed text, while confirmPassword tests the raw
 * text. The two patterns are built once, on first use, as function statics.
 */
#include "core/utils/form_validator.h"

#include <QRegularExpression>

namespace {

bool isBlank(const QString &value) { return value.trimmed().isEmpty(); }

// "^[\w-\.]+@([\w-]+\.)+[\w-]{2,4}$" with \w the ASCII letters, digits and
// underscore, matched over the whole text.
const QRegularExpression &emailPattern()
{
    static const QRegularExpression pattern(
        QStringLiteral(R"(\A[A-Za-z0-9_\-.]+@([A-Za-z0-9_\-]+\.)+[A-Za-z0-9_\-]{2,4}\z)"));
    return pattern;
}

const QRegularExpression &digitsPattern()
{
    static const QRegularExpression pattern(QStringLiteral(R"(\A[0-9]+\z)"));
    return pattern;
}

} // namespace

std::optional<QString> FormValidator::required(const QString &value, const QString &message)
{
    if (isBlank(value))
        return message;
    return std::nullopt;
}

std::optional<QString> FormValidator::email(const QString &value, const QString &emptyMessage,
                                            const QString &invalidMessage)
{
    if (isBlank(value))
        return emptyMessage;
    if (!emailPattern().match(value.trimmed()).hasMatch())
        return invalidMessage;
    return std::nullopt;
}

std::optional<QString> FormValidator::phone(const QString &value, const QString &emptyMessage,
                                            const QString &invalidMessage, int minLength, int maxLength)
{
    if (isBlank(value))
        return emptyMessage;
    const QString trimmed = value.trimmed();
    // The text must be digits only, with its length counted after trimming. With the defaults of 6
    // to 15, both "12345" (too short) and "+201234567" (not a digit) fail.
    if (!digitsPattern().match(trimmed).hasMatch() || trimmed.size() < minLength || trimmed.size() > maxLength)
        return invalidMessage;
    return std::nullopt;
}

std::optional<QString> FormValidator::otp(const QString &value, const QString &emptyMessage,
                                          const QString &invalidMessage)
{
    if (isBlank(value))
        return emptyMessage;
    // Exactly four characters after trimming are needed; their kind is not checked, so "ab12"
    // passes.
    if (value.trimmed().size() != 4)
        return invalidMessage;
    return std::nullopt;
}

std::optional<QString> FormValidator::confirmPassword(const QString &value, const QString &password,
                                                      const QString &emptyMessage, const QString &shortMessage,
                                                      const QString &mismatchMessage)
{
    if (isBlank(value))
        return emptyMessage;
    // The length is of the untrimmed text, so "  abcd" (six characters) passes this check. The
    // match with the password is exact, with no trimming.
    if (value.size() < 6)
        return shortMessage;
    if (value == password)
        return std::nullopt;
    return mismatchMessage;
}

/*
 * Tests FormValidator's checks. Each returns no value when the input is valid, or else the message
 * it was given, so passing distinct marker strings shows which rule failed. show maps that
 * optional to the marker, or to "valid", so failures read clearly. Most checks trim the input
 * first, so blank or whitespace-only text reports the empty message.
 */
#include <gtest/gtest.h>

#include "core/utils/form_validator.h"

namespace {

const QString empty = QStringLiteral("empty");
const QString invalid = QStringLiteral("invalid");
const QString shortText = QStringLiteral("short");
const QString mismatch = QStringLiteral("mismatch");

std::string show(const std::optional<QString> &result) { return result ? result->toStdString() : "valid"; }

// One input and the marker expected back, shared by the checks that take a single value.
struct Row {
    QString value;
    const char *expected;
};

TEST(FormValidator, Required)
{
    // Any whitespace counts as empty, while text with content passes as it is, non-Latin letters
    // included.
    for (const Row &row : {Row{QString(), "empty"}, Row{QStringLiteral(""), "empty"}, Row{QStringLiteral("   "), "empty"},
                           Row{QStringLiteral("\t\n"), "empty"}, Row{QStringLiteral(" Ada "), "valid"},
                           Row{QStringLiteral("عائشة"), "valid"}})
        EXPECT_EQ(show(FormValidator::required(row.value, empty)), row.expected) << row.value.toStdString();
}

TEST(FormValidator, Email)
{
    // Surrounding spaces are trimmed and case does not matter. The name before @ allows only ASCII
    // letters, digits, dots, hyphens and underscores, so "+" and Arabic letters fail. After the
    // last dot, one letter or six is rejected and two to four pass. The whole text must match, so
    // a second address after a newline fails.
    const Row rows[] = {
        {QString(), "empty"},
        {QStringLiteral("  "), "empty"},
        {QStringLiteral("ada@example.com"), "valid"},
        {QStringLiteral("  ada@example.com  "), "valid"},
        {QStringLiteral("a.b-c_d@mail.example.co"), "valid"},
        {QStringLiteral("ada@sub-1.example.info"), "valid"},
        {QStringLiteral("ada@example.c"), "invalid"},        // one letter after the last dot
        {QStringLiteral("ada@example.museum"), "invalid"},   // six letters
        {QStringLiteral("ada@example"), "invalid"},
        {QStringLiteral("ada+tag@example.com"), "invalid"},  // "+" is not in the pattern
        {QStringLiteral("Ada@Example.COM"), "valid"},
        {QStringLiteral("عائشة@example.com"), "invalid"},    // \w is ASCII only
        {QStringLiteral("ada@example.com\nx@y.zz"), "invalid"},
        {QStringLiteral("ada @example.com"), "invalid"},
        {QStringLiteral("@example.com"), "invalid"},
    };
    for (const Row &row : rows)
        EXPECT_EQ(show(FormValidator::email(row.value, empty, invalid)), row.expected) << row.value.toStdString();
}

TEST(FormValidator, Phone)
{
    // After trimming, only 6 to 15 ASCII digits pass by default. A plus sign, inner spaces and
    // Arabic-Indic digits fail, while a trailing newline is trimmed away.
    const Row rows[] = {
        {QString(), "empty"},
        {QStringLiteral(" "), "empty"},
        {QStringLiteral("12345"), "invalid"},
        {QStringLiteral("123456"), "valid"},
        {QStringLiteral("123456789012345"), "valid"},
        {QStringLiteral("1234567890123456"), "invalid"},
        {QStringLiteral("+201000000000"), "invalid"},
        {QStringLiteral(" 01000000000 "), "valid"},
        {QStringLiteral("0100 000 0000"), "invalid"},
        {QStringLiteral("٠١٢٣٤٥٦٧"), "invalid"},  // Arabic-Indic digits
        {QStringLiteral("123456\n"), "valid"},    // trimmed first
    };
    for (const Row &row : rows)
        EXPECT_EQ(show(FormValidator::phone(row.value, empty, invalid)), row.expected) << row.value.toStdString();

    // The wallet number: exactly 11 digits.
    EXPECT_EQ(show(FormValidator::phone(QStringLiteral("0100000000"), empty, invalid, 11, 11)), "invalid");
    // The two extra arguments bound the digit count. With 11 and 11, the 10-digit number above and
    // the 12-digit one below fail.
    EXPECT_EQ(show(FormValidator::phone(QStringLiteral("01000000000"), empty, invalid, 11, 11)), "valid");
    EXPECT_EQ(show(FormValidator::phone(QStringLiteral("010000000000"), empty, invalid, 11, 11)), "invalid");
}

TEST(FormValidator, Otp)
{
    // After trimming, the code must be exactly four characters, and letters are allowed, so 12a4
    // passes.
    const Row rows[] = {
        {QString(), "empty"},  {QStringLiteral("  "), "empty"},   {QStringLiteral("1234"), "valid"},
        {QStringLiteral("12a4"), "valid"}, {QStringLiteral("123"), "invalid"}, {QStringLiteral("12345"), "invalid"},
        {QStringLiteral(" 1234 "), "valid"},
    };
    for (const Row &row : rows)
        EXPECT_EQ(show(FormValidator::otp(row.value, empty, invalid)), row.expected) << row.value.toStdString();
}

TEST(FormValidator, ConfirmPassword)
{
    struct Case {
        QString value;
        QString password;
        const char *expected;
    };
    // The checks run in order: empty, then length, then equality. A five-character value is short
    // even when it matches, while six passes. Only emptiness is judged on trimmed text; length and
    // comparison use the text as typed. A leading space therefore counts toward length and makes
    // an otherwise equal value mismatch. The comparison is case-sensitive.
    const Case cases[] = {
        {QString(), QStringLiteral("secret1"), "empty"},
        {QStringLiteral("   "), QStringLiteral("   "), "empty"},
        {QStringLiteral("abcde"), QStringLiteral("abcde"), "short"},  // short even when equal
        {QStringLiteral("secret1"), QStringLiteral("secret1"), "valid"},
        {QStringLiteral(" secret1"), QStringLiteral("secret1"), "mismatch"},
        {QStringLiteral("Secret1"), QStringLiteral("secret1"), "mismatch"},
        {QStringLiteral(" abcde"), QStringLiteral(" abcde"), "valid"},  // length counts untrimmed
    };
    for (const Case &c : cases)
        EXPECT_EQ(show(FormValidator::confirmPassword(c.value, c.password, empty, shortText, mismatch)), c.expected)
            << c.value.toStdString();
}

} // namespace

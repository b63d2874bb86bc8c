/*
 * Checks how the generated lookup turns message arguments into text and how plural picks a form
 * from a locale and a count, including the fallbacks used when a form is missing.
 */
#include <gtest/gtest.h>

#include <QString>

#include <optional>
#include <stdexcept>

#include "generated/intl/message_lookup.h"

// Integers print as plain digits. Reals always keep a decimal part (50.0 reads "50.0") and print
// the shortest digits that read back to the same value, so 0.1 + 0.2 shows its rounding error.
// Very large and very small reals switch to exponent form. Strings pass through unchanged.
TEST(MessageArguments, NumbersReadAsPlainDigits) {
    struct Case {
        intl::MessageArg arg;
        const char *text;
    };
    const Case cases[] = {
        {qint64(12), "12"},         {qint64(-3), "-3"},       {50.0, "50.0"},
        {12.5, "12.5"},             {0.0, "0.0"},             {0.1 + 0.2, "0.30000000000000004"},
        {100.0 / 3, "33.333333333333336"}, {1e21, "1e+21"},  {1e-7, "1e-7"},
        {123456789012.0, "123456789012.0"}, {QStringLiteral("٪ text"), "٪ text"},
    };
    for (const auto &c : cases) EXPECT_EQ(intl::argText(c.arg), QString::fromUtf8(c.text));
}

namespace {
// Builds PluralForms with only one, few and other filled in; zero, two and many are left empty.
intl::PluralForms forms(std::optional<QString> one, std::optional<QString> few, QString other) {
    return intl::PluralForms{.zero = std::nullopt, .one = std::move(one), .two = std::nullopt,
                             .few = std::move(few), .many = std::nullopt, .other = std::move(other)};
}
} // namespace

// A count passed as text is refused with invalid_argument rather than parsed.
TEST(Plurals, TextCountIsRefused) {
    EXPECT_THROW(intl::plural("en", QStringLiteral("2"), forms(std::nullopt, std::nullopt, QStringLiteral("x"))),
                 std::invalid_argument);
}

TEST(Plurals, MissingFormsFallBackToOther) {
    const auto onlyOther = forms(std::nullopt, std::nullopt, QStringLiteral("other"));
    // With every optional form empty, all the counts fall through to other.
    for (qint64 n : {0, 1, 2, 3, 11, 100}) EXPECT_EQ(intl::plural("ar", n, onlyOther), QStringLiteral("other")) << n;
    // Arabic "two" without its own form goes to "few".
    EXPECT_EQ(intl::plural("ar", qint64(2), forms(std::nullopt, QStringLiteral("few"), QStringLiteral("other"))),
              QStringLiteral("few"));
    // A whole real counts as that integer.
    EXPECT_EQ(intl::plural("en", 1.0, forms(QStringLiteral("one"), std::nullopt, QStringLiteral("other"))),
              QStringLiteral("one"));
}

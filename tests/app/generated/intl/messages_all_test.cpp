#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QString>

#include <set>
#include <string>
#include <vector>

#include "generated/intl/messages_all.h"
#include "generated/intl/messages_ar.h"
#include "generated/intl/messages_en.h"

namespace {

struct ExpectedKey {
    const char *key;
    int arity;
    bool hasAccessor;
};

const std::vector<ExpectedKey> kExpected = {
#include "expected_keys.inc"
};

std::vector<intl::MessageArg> sampleArgs(int arity) {
    std::vector<intl::MessageArg> args;
    for (int i = 0; i < arity; ++i) args.emplace_back(qint64(4));
    return args;
}

} // namespace

TEST(Catalogues, BothHoldEveryKeyWithItsArguments) {
    ASSERT_EQ(kExpected.size(), 273u);
    std::set<std::string> expected;
    for (const auto &e : kExpected) expected.insert(e.key);
    ASSERT_EQ(expected.size(), 273u);

    for (const intl::MessageLookup *catalogue : {&intl::messages_en::messages(), &intl::messages_ar::messages()}) {
        SCOPED_TRACE(catalogue->localeName().toStdString());
        std::set<std::string> actual;
        for (auto key : catalogue->keys()) actual.insert(std::string(key));
        EXPECT_EQ(actual, expected);
        for (const auto &e : kExpected) {
            const auto *entry = catalogue->find(e.key);
            ASSERT_NE(entry, nullptr) << e.key;
            EXPECT_EQ(entry->arity, e.arity) << e.key;
            EXPECT_EQ(entry->function != nullptr, e.arity > 0) << e.key;
        }
    }
}

TEST(Catalogues, EveryArabicTextIsArabicAndNoTextIsBlank) {
    const QRegularExpression arabicLetter(QStringLiteral("[\\x{0621}-\\x{064A}]"));
    const auto &en = intl::messages_en::messages();
    const auto &ar = intl::messages_ar::messages();
    for (const auto &e : kExpected) {
        const auto args = sampleArgs(e.arity);
        const auto english = en.evaluate(e.key, args);
        const auto arabic = ar.evaluate(e.key, args);
        ASSERT_TRUE(english && arabic) << e.key;
        EXPECT_FALSE(english->trimmed().isEmpty()) << e.key;
        // The one text that reads the same in both languages.
        if (std::string(e.key) == "manualPaymentScreenInstapayIDLabel") {
            EXPECT_EQ(*arabic, QStringLiteral("Instapay ID"));
            continue;
        }
        EXPECT_TRUE(arabic->contains(arabicLetter)) << e.key << ": " << arabic->toStdString();
        EXPECT_NE(*arabic, *english) << e.key;
    }
}

TEST(Catalogues, EvaluateRefusesUnknownKeysAndWrongArguments) {
    const auto &en = intl::messages_en::messages();
    EXPECT_FALSE(en.evaluate("noSuchKey"));
    EXPECT_FALSE(en.evaluate("signinScreenLoginButtonLabel")) << "lookups are case-sensitive";
    EXPECT_FALSE(en.evaluate("commonNoOfCourses")) << "missing argument";
    EXPECT_FALSE(en.evaluate("splashScreenAppNameLabel", sampleArgs(1))) << "argument to a fixed text";
    EXPECT_EQ(en.evaluate("splashScreenAppNameLabel"), QStringLiteral("Norvelanta"));
}

TEST(Registry, MatchesLocaleNamesToTheirCatalogue) {
    struct Case {
        const char *name;
        const char *catalogue;  // nullptr: none
    };
    const Case cases[] = {
        {"en", "en"},       {"ar", "ar"},      {"en_US", "en"}, {"en-US", "en"}, {"EN", "en"},
        {"ar_EG", "ar"},    {"ar-eg", "ar"},   {"fr", nullptr}, {"english", nullptr}, {"", nullptr},
        {"fr_FR", nullptr}, {"e", nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = QString::fromUtf8(c.name);
        EXPECT_EQ(intl::initializeMessages(name), c.catalogue != nullptr);
        const intl::MessageLookup *found = intl::findGeneratedMessagesFor(name);
        if (!c.catalogue) {
            EXPECT_EQ(found, nullptr);
        } else if (!found) {
            ADD_FAILURE() << "no catalogue";
        } else {
            EXPECT_EQ(found->localeName(), QString::fromUtf8(c.catalogue));
        }
    }
    // A second initialisation changes nothing.
    EXPECT_TRUE(intl::initializeMessages(u"en"));
    EXPECT_EQ(intl::findExact(u"en"), &intl::messages_en::messages());
}

TEST(Registry, FindExactAndCanonicalForms) {
    EXPECT_EQ(intl::findExact(u"ar"), &intl::messages_ar::messages());
    EXPECT_EQ(intl::findExact(u"ar_EG"), nullptr);
    EXPECT_EQ(intl::findExact(u"AR"), nullptr);
    EXPECT_FALSE(intl::messagesExistFor(u"en_US"));

    EXPECT_EQ(intl::canonicalizedLocale(u"en-us"), QStringLiteral("en_US"));
    EXPECT_EQ(intl::canonicalizedLocale(u"ar_eg"), QStringLiteral("ar_EG"));
    EXPECT_EQ(intl::canonicalizedLocale(u"zh_Hant"), QStringLiteral("zh_Hant"));
    EXPECT_EQ(intl::canonicalizedLocale(u"en"), QStringLiteral("en"));
    EXPECT_EQ(intl::canonicalizedLocale(u"english"), QStringLiteral("english"));
}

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
intl::PluralForms forms(std::optional<QString> one, std::optional<QString> few, QString other) {
    return intl::PluralForms{.zero = std::nullopt, .one = std::move(one), .two = std::nullopt,
                             .few = std::move(few), .many = std::nullopt, .other = std::move(other)};
}
} // namespace

TEST(Plurals, TextCountIsRefused) {
    EXPECT_THROW(intl::plural("en", QStringLiteral("2"), forms(std::nullopt, std::nullopt, QStringLiteral("x"))),
                 std::invalid_argument);
}

TEST(Plurals, MissingFormsFallBackToOther) {
    const auto onlyOther = forms(std::nullopt, std::nullopt, QStringLiteral("other"));
    for (qint64 n : {0, 1, 2, 3, 11, 100}) EXPECT_EQ(intl::plural("ar", n, onlyOther), QStringLiteral("other")) << n;
    // Arabic "two" without its own form goes to "few".
    EXPECT_EQ(intl::plural("ar", qint64(2), forms(std::nullopt, QStringLiteral("few"), QStringLiteral("other"))),
              QStringLiteral("few"));
    // A whole real counts as that integer.
    EXPECT_EQ(intl::plural("en", 1.0, forms(QStringLiteral("one"), std::nullopt, QStringLiteral("other"))),
              QStringLiteral("one"));
}

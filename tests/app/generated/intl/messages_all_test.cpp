/*
 * Checks the generated English and Arabic catalogues against the key list in expected_keys.inc,
 * evaluates every key in both languages with sample arguments, and tests the registry that maps
 * locale names to a catalogue. The catalogues must hold exactly the expected keys with matching
 * arities. Every Arabic text must contain an Arabic letter, with one key as the only exception.
 * The registry must match a language across regions, separators and letter case.
 */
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

// One expected catalogue key, with its argument count.
struct ExpectedKey {
    const char *key;
    int arity;
    bool hasAccessor;
};

// The rows are spliced in from the .inc file at compile time.
const std::vector<ExpectedKey> kExpected = {
#include "expected_keys.inc"
};

// Gives the same integer, 4, to every placeholder, so that each key can be evaluated whatever its
// arity.
std::vector<intl::MessageArg> sampleArgs(int arity) {
    std::vector<intl::MessageArg> args;
    for (int i = 0; i < arity; ++i) args.emplace_back(qint64(4));
    return args;
}

} // namespace

TEST(Catalogues, BothHoldEveryKeyWithItsArguments) {
    // The size is checked both as a list and as a set, so a duplicate key in the table would also
    // fail.
    ASSERT_EQ(kExpected.size(), 357u);
    std::set<std::string> expected;
    for (const auto &e : kExpected) expected.insert(e.key);
    ASSERT_EQ(expected.size(), 357u);

    // For each catalogue: the key set must equal the expected set, and each entry must have the
    // expected arity, with a function present exactly when the arity is above zero.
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
    // The Arabic letter block, from U+0621 to U+064A.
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
        // Every other Arabic text must contain an Arabic letter and must differ from the English
        // one.
        EXPECT_TRUE(arabic->contains(arabicLetter)) << e.key << ": " << arabic->toStdString();
        EXPECT_NE(*arabic, *english) << e.key;
    }
}

TEST(Catalogues, EvaluateRefusesUnknownKeysAndWrongArguments) {
    const auto &en = intl::messages_en::messages();
    // evaluate gives an empty result for an unknown key, a key in the wrong case, a missing
    // argument or an extra argument. Only the exact key with the right arity yields text.
    EXPECT_FALSE(en.evaluate("noSuchKey"));
    EXPECT_FALSE(en.evaluate("signinScreenLoginButtonLabel")) << "lookups are case-sensitive";
    EXPECT_FALSE(en.evaluate("commonNoOfCourses")) << "missing argument";
    EXPECT_FALSE(en.evaluate("splashScreenAppNameLabel", sampleArgs(1))) << "argument to a fixed text";
    EXPECT_EQ(en.evaluate("splashScreenAppNameLabel"), QStringLiteral("Norvelanta"));
}

// The language part is matched regardless of case and with either "-" or "_" before the region.
// Other languages, whole words, the empty name and single letters match nothing.
// initializeMessages returns true exactly when a catalogue is found.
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
    // After a repeated initialisation, findExact still returns the same catalogue object.
    EXPECT_EQ(intl::findExact(u"en"), &intl::messages_en::messages());
}

TEST(Registry, FindExactAndCanonicalForms) {
    // findExact only matches a catalogue's own name exactly, and messagesExistFor likewise finds
    // none for a regional name. canonicalizedLocale lowercases the language and uppercases a
    // two-letter region, turning "-" into "_". It keeps a longer part such as "Hant" as it is, and
    // returns names it cannot split unchanged.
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

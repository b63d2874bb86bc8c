/*
 * Checks the fixed country table returned by countries(): its size, the format and uniqueness of
 * each entry, a few rows pinned by position, equality and hashing by code alone, localized names,
 * and the ordered search done by countriesMatching. Positions in the row table are 1-based and are
 * turned into 0-based indexes for at().
 */
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSet>

#include "features/auth/models/country.h"

using namespace Qt::StringLiterals;

namespace {

// Builds the expected flag by moving each letter of the code by the same offset into one code
// point, so "EG" gives 0x1F1E6+4 followed by 0x1F1E6+6; it assumes uppercase A to Z, which the
// format check on the code enforces.
QString flagOf(const QString &code) {
    QString flag;
    for (const QChar letter : code) {
        const char32_t indicator = char32_t(0x1F1E6 + (letter.unicode() - 'A'));
        flag += QString::fromUcs4(&indicator, 1);
    }
    return flag;
}

TEST(CountriesTest, TableHoldsEveryEntryOnceWithMatchingFlagsAndArabicNames) {
    const QList<Country> &list = countries();
    ASSERT_EQ(list.size(), 163);
    QSet<QString> codes;
    const QRegularExpression latinOrBracket(u"[A-Za-z()\\[\\]]"_s);
    for (const Country &country : list) {
        SCOPED_TRACE(country.toString().toStdString());
        EXPECT_TRUE(QRegularExpression(u"^[A-Z]{2}$"_s).match(country.code).hasMatch());
        // A dial code is a plus and digits, optionally followed by a hyphen and exactly three
        // digits, as in "+1-809".
        EXPECT_TRUE(QRegularExpression(u"^\\+\\d+(-\\d{3})?$"_s).match(country.dialCode).hasMatch());
        EXPECT_FALSE(codes.contains(country.code));
        codes.insert(country.code);
        EXPECT_EQ(country.flag, flagOf(country.code));
        EXPECT_FALSE(country.arabicName.trimmed().isEmpty());
        // Arabic names may hold no Latin letters, parentheses or square brackets.
        EXPECT_FALSE(latinOrBracket.match(country.arabicName).hasMatch());
        EXPECT_FALSE(country.name.isEmpty());
    }
}

TEST(CountriesTest, TellingRowsHoldEveryColumn) {
    struct Row {
        int position;
        const char16_t *name, *arabicName, *code, *dialCode;
    };
    const Row rows[] = {
        {1, u"Egypt", u"مصر", u"EG", u"+20"},
        {82, u"Russia", u"روسيا", u"RU", u"+7"},
        {86, u"United States", u"الولايات المتحدة", u"US", u"+1"},
        {87, u"Canada", u"كندا", u"CA", u"+1"},
        {104, u"Dominican Republic", u"جمهورية الدومينيكان", u"DO", u"+1-809"},
        {105, u"Jamaica", u"جامايكا", u"JM", u"+1-876"},
        {106, u"Trinidad and Tobago", u"ترينيداد وتوباغو", u"TT", u"+1-868"},
        {113, u"Bahamas", u"جزر البهاما", u"BS", u"+1-242"},
        {114, u"Barbados", u"بربادوس", u"BB", u"+1-246"},
        {133, u"Kazakhstan", u"كازاخستان", u"KZ", u"+7"},
        {127, u"Myanmar", u"ميانمار", u"MM", u"+95"},
        {163, u"Nauru", nullptr, u"NR", u"+674"},
    };
    for (const Row &row : rows) {
        const Country &country = countries().at(row.position - 1);
        SCOPED_TRACE(row.position);
        EXPECT_EQ(country.name, QString::fromUtf16(row.name));
        // A null Arabic name in a row skips only that column.
        if (row.arabicName != nullptr) {
            EXPECT_EQ(country.arabicName, QString::fromUtf16(row.arabicName));
        }
        EXPECT_EQ(country.code, QString::fromUtf16(row.code));
        EXPECT_EQ(country.dialCode, QString::fromUtf16(row.dialCode));
    }
}

TEST(CountriesTest, EqualityAndHashFollowTheCodeAlone) {
    const Country egypt = countries().first();
    Country renamed = egypt;
    renamed.name = u"Somewhere"_s;
    renamed.dialCode = u"+999"_s;
    // Only the code decides equality and hash, so a changed name and dial code still compare
    // equal.
    EXPECT_EQ(egypt, renamed);
    EXPECT_EQ(qHash(egypt), qHash(renamed));
    EXPECT_NE(countries().at(85), countries().at(86));  // United States and Canada share "+1"
    EXPECT_EQ(egypt.toString(), u"Country(name: Egypt, code: EG, dialCode: +20)"_s);
    EXPECT_EQ(egypt.getLocalizedName(u"ar"_s), u"مصر"_s);
    // A locale such as ar_EG gives the Arabic name just as plain ar does, and en gives the English
    // one.
    EXPECT_EQ(egypt.getLocalizedName(u"ar_EG"_s), u"مصر"_s);
    EXPECT_EQ(egypt.getLocalizedName(u"en"_s), u"Egypt"_s);
}

TEST(CountriesTest, SearchMatchesNameDialCodeOrIsoCodeInListOrder) {
    struct Case {
        const char16_t *query;
        const char *language;
        QStringList codes;
    };
    // Matches come back in table order. "20" hits EG's +20 and also a dial code containing 20
    // (CZ). "us" picks the English names containing it as well as the code US, case-insensitively.
    // Under "ar" the English names are not searched, so "egypt" finds nothing while the code "eg"
    // still finds EG.
    const Case cases[] = {
        {u"20", "en", {u"EG"_s, u"CZ"_s}},
        {u"+1", "en", {u"US"_s, u"CA"_s, u"DO"_s, u"JM"_s, u"TT"_s, u"BS"_s, u"BB"_s}},
        {u"1-8", "en", {u"DO"_s, u"JM"_s, u"TT"_s}},
        {u"eg", "en", {u"EG"_s, u"SN"_s, u"BA"_s, u"ME"_s}},
        {u"EG", "en", {u"EG"_s, u"SN"_s, u"BA"_s, u"ME"_s}},
        {u"eg", "ar", {u"EG"_s}},
        {u"egypt", "ar", {}},
        {u"us", "en", {u"AT"_s, u"CY"_s, u"RU"_s, u"BY"_s, u"US"_s, u"AU"_s}},
        {u"مصر", "ar", {u"EG"_s}},
        {u"zzz", "en", {}},
    };
    for (const Case &c : cases) {
        const QString query = QString::fromUtf16(c.query);
        SCOPED_TRACE((query + u" / "_s + QLatin1String(c.language)).toStdString());
        QStringList codes;
        for (const Country &country : countriesMatching(query, QLatin1String(c.language))) codes << country.code;
        EXPECT_EQ(codes, c.codes);
    }
    // An empty query returns the full table.
    EXPECT_EQ(countriesMatching(QString(), u"en"_s).size(), 163);
}

}  // namespace

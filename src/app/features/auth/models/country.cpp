/*
 * Holds the fixed country list, built once from the included table in a function-local static. It
 * also provides per-language names and a search over that list.
 */
#include "features/auth/models/country.h"

#include <QHash>

using namespace Qt::StringLiterals;

QString Country::getLocalizedName(const QString &languageCode) const {
    // Any code starting with "ar", such as "ar" or "ar_EG", gives the Arabic name. Every other
    // code gives the default name.
    return languageCode.startsWith(u"ar"_s) ? arabicName : name;
}

QString Country::toString() const {
    return u"Country(name: "_s + name + u", code: "_s + code + u", dialCode: "_s + dialCode + u")"_s;
}

// Only the code is hashed.
size_t qHash(const Country &country, size_t seed) noexcept { return qHash(country.code, seed); }

const QList<Country> &countries() {
    static const QList<Country> list = {
#include "features/auth/models/countries_table.inc"
    };
    return list;
}

// Matching is case-insensitive and uses substrings of the localized name, dial code or code. An
// empty query matches every country, since contains of an empty string is true.
QList<Country> countriesMatching(const QString &query, const QString &languageCode) {
    const QString needle = query.toLower();
    QList<Country> matches;
    for (const Country &country : countries()) {
        if (country.getLocalizedName(languageCode).toLower().contains(needle) ||
            country.dialCode.toLower().contains(needle) || country.code.toLower().contains(needle)) {
            matches.append(country);
        }
    }
    return matches;
}

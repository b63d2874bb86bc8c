#pragma once

#include <QList>
#include <QString>

// One entry of the phone input's country list. Entries are equal when their
// ISO codes are, whatever their other fields say.
struct Country {
    QString name;
    QString arabicName;
    QString code;      // ISO 3166-1 alpha-2, upper case
    QString dialCode;  // "+20", or "+1-809" where an area code follows
    QString flag;      // the two regional-indicator symbols of `code`

    // The Arabic name for a language code starting with "ar", else the English one.
    QString getLocalizedName(const QString &languageCode) const;
    QString toString() const;

    bool operator==(const Country &other) const { return code == other.code; }
};

size_t qHash(const Country &country, size_t seed = 0) noexcept;

// The picker's list, in display order.
const QList<Country> &countries();

// The entries of `countries()`, in list order, whose name in `languageCode`,
// dialling code or ISO code contains `query`, ignoring case. The empty query
// keeps them all.
QList<Country> countriesMatching(const QString &query, const QString &languageCode);

#pragma once

#include <QList>
#include <QLocale>

#include "generated/l10n/app_localizations.h"

// How the root widget loads the texts of a locale: English and Arabic are
// supported, whatever the country; loading is synchronous.
class AppLocalizationDelegate {
public:
    // English first, then Arabic.
    static const QList<QLocale> &supportedLocales();

    // Compares the language only.
    bool isSupported(const QLocale &locale) const;

    // AppLocalizations::load() for the locale's language code.
    const AppLocalizations &load(const QLocale &locale) const;

    // Texts are reloaded only when the locale changes.
    bool shouldReload(const AppLocalizationDelegate &) const { return false; }
};

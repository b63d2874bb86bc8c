/*
 * Supports English and Arabic by language alone, whatever the country. Texts are loaded through
 * AppLocalizations::load with the locale's language code, so loading also sets the instance that
 * AppLocalizations::current() returns.
 */
#include "generated/l10n/app_localization_delegate.h"

const QList<QLocale> &AppLocalizationDelegate::supportedLocales() {
    static const QList<QLocale> locales{QLocale(QLocale::English), QLocale(QLocale::Arabic)};
    return locales;
}

bool AppLocalizationDelegate::isSupported(const QLocale &locale) const {
    for (const QLocale &supported : supportedLocales())
        if (supported.language() == locale.language()) return true;
    return false;
}

const AppLocalizations &AppLocalizationDelegate::load(const QLocale &locale) const {
    return AppLocalizations::load(QLocale::languageToCode(locale.language()));
}

/*
 * Hands out one of three shared AppLocalizations: English, Arabic, or a fallback with no catalogue
 * whose texts are always the caller's fallback strings. of() chooses by the catalogue found for
 * the canonical name, and load() also records the result for current(). text() and message()
 * evaluate a key and return the fallback when the key or the arguments do not fit.
 */
#include "generated/l10n/app_localizations.h"

#include "generated/intl/messages_all.h"

namespace {

// The instance of the last load(). Only load() writes it, on the UI thread;
// it always points at one of the immutable instances below.
const AppLocalizations *lastLoaded = nullptr;

} // namespace

const AppLocalizations &AppLocalizations::of(const QString &localeName) {
    static const AppLocalizations english(intl::findExact(u"en"));
    static const AppLocalizations arabic(intl::findExact(u"ar"));
    static const AppLocalizations fallback(nullptr);

    // "en_GB" matches through its language part "en", while "fr" passes no check and gets the
    // fallback instance.
    const QString canonical = intl::canonicalizedLocale(localeName);
    if (!intl::initializeMessages(canonical)) return fallback;
    const intl::MessageLookup *catalogue = intl::findGeneratedMessagesFor(canonical);
    if (catalogue == english.catalogue_) return english;
    if (catalogue == arabic.catalogue_) return arabic;
    return fallback;
}

const AppLocalizations &AppLocalizations::of(const QLocale &locale) {
    return of(QLocale::languageToCode(locale.language()));
}

const AppLocalizations &AppLocalizations::load(const QString &localeName) {
    lastLoaded = &of(localeName);
    return *lastLoaded;
}

const AppLocalizations &AppLocalizations::current() {
    // Throws until load() has run at least once.
    if (!lastLoaded) throw LocalizationsNotLoadedError();
    return *lastLoaded;
}

QString AppLocalizations::text(std::string_view key, QString fallback) const {
    if (!catalogue_) return fallback;
    return catalogue_->evaluate(key).value_or(std::move(fallback));
}

QString AppLocalizations::message(std::string_view key, QString fallback,
                                  std::initializer_list<intl::MessageArg> args) const {
    if (!catalogue_) return fallback;
    // The span views the initializer list's elements, which stay valid only for this call.
    return catalogue_->evaluate(key, intl::MessageArgs(args.begin(), args.size())).value_or(std::move(fallback));
}

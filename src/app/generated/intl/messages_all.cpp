/*
 * Matches a locale name to one of the two built-in catalogues. verifiedLocale tries, in order, the
 * name as given, its canonical form (with '_' and an upper-case region) and its lower-case
 * language part. It returns the first candidate that the exists test accepts.
 * findGeneratedMessagesFor uses findExact as that test, so "en-us" falls through to "en".
 * initializeMessages tests against kLocales instead, then also requires a catalogue.
 */
#include "generated/intl/messages_all.h"

#include <array>

#include "generated/intl/messages_ar.h"
#include "generated/intl/messages_en.h"

namespace intl {

namespace {

const std::array<QStringView, 2> kLocales = {u"ar", u"en"};

bool isSeparator(QChar c) { return c == u'-' || c == u'_'; }

// Where the language part ends: a separator after the second or third letter.
qsizetype separatorIndex(QStringView name) {
    // A separator at index 2 or 3 ends a two- or three-letter language: "en_US" gives 2, "ast-ES"
    // gives 3 and "english" gives -1.
    if (name.size() > 2 && isSeparator(name[2])) return 2;
    if (name.size() > 3 && isSeparator(name[3])) return 3;
    return -1;
}

std::optional<QString> shortLocale(QStringView name) {
    const qsizetype separator = separatorIndex(name);
    if (separator > 0) return name.left(separator).toString().toLower();
    // Without a separator, only a bare two- or three-letter name counts as a language, so "EN"
    // gives "en".
    if (name.size() == 2 || name.size() == 3) return name.toString().toLower();
    return std::nullopt;
}

} // namespace

QString canonicalizedLocale(QStringView name) {
    const qsizetype separator = separatorIndex(name);
    // Names under five characters, or without a separator, come back as given. A region of up to
    // three characters is upper-cased and a longer one kept as is, so "en-us" gives "en_US".
    if (name.size() < 5 || separator < 0) return name.toString();
    QString region = name.mid(separator + 1).toString();
    if (region.size() <= 3) region = region.toUpper();
    return name.left(separator).toString() + u'_' + region;
}

std::optional<QString> verifiedLocale(QStringView name, const std::function<bool(const QString &)> &exists) {
    const QString candidates[] = {name.toString(), canonicalizedLocale(name)};
    for (const QString &candidate : candidates)
        if (exists(candidate)) return candidate;
    if (auto language = shortLocale(name); language && exists(*language)) return language;
    return std::nullopt;
}

const MessageLookup *findExact(QStringView localeName) {
    if (localeName == u"ar") return &messages_ar::messages();
    if (localeName == u"en") return &messages_en::messages();
    return nullptr;
}

bool messagesExistFor(QStringView localeName) {
    // Any exception from findExact counts as no catalogue.
    try {
        return findExact(localeName) != nullptr;
    } catch (...) {
        return false;
    }
}

const MessageLookup *findGeneratedMessagesFor(QStringView localeName) {
    const auto matched = verifiedLocale(localeName, [](const QString &name) { return messagesExistFor(name); });
    return matched ? findExact(*matched) : nullptr;
}

bool initializeMessages(QStringView localeName) {
    const auto matched = verifiedLocale(localeName, [](const QString &name) {
        for (QStringView known : kLocales)
            if (known == name) return true;
        return false;
    });
    return matched && findGeneratedMessagesFor(*matched) != nullptr;
}

} // namespace intl

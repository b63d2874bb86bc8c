/*
 * Implements the catalogue library: the text forms of arguments, plural selection and the
 * per-language key lookup. realText gives whole reals a ".0" and uses exponent form outside [1e-6,
 * 1e21), trimming Qt's exponent padding; argText and wholeText build on it. plural tries exact 1
 * and 2 first, then maps the ICU plural category of the count onto the forms, falling back to
 * other. MessageLookup keys its map by string_view, so the key texts must outlive the catalogue.
 */
#include "generated/intl/message_lookup.h"

#include <QLocale>

#include <unicode/locid.h>
#include <unicode/plurrule.h>
#include <unicode/unistr.h>

#include <cmath>
#include <memory>
#include <stdexcept>

namespace intl {

namespace {

// Exponent digits without the padding Qt adds ("1e-07" -> "1e-7").
QString trimExponent(QString text) {
    // For "1e-07": e is 1, digits moves past the '-' to 3, and the '0' there is removed because a
    // digit follows it, leaving "1e-7". The last digit is never removed, so "1e+00" becomes
    // "1e+0".
    const qsizetype e = text.indexOf(u'e');
    if (e < 0) return text;
    qsizetype digits = e + 1;
    if (digits < text.size() && (text[digits] == u'+' || text[digits] == u'-')) ++digits;
    while (digits + 1 < text.size() && text[digits] == u'0') text.remove(digits, 1);
    return text;
}

const icu::PluralRules *rulesFor(std::string_view language) {
    // Built once per language and only read afterwards.
    static const auto make = [](const char *name) {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::PluralRules> rules(icu::PluralRules::forLocale(icu::Locale(name), status));
        return U_SUCCESS(status) ? std::move(rules) : nullptr;
    };
    static const std::unique_ptr<icu::PluralRules> arabic = make("ar");
    static const std::unique_ptr<icu::PluralRules> english = make("en");
    // Any language other than "ar" uses the English rules.
    return language == "ar" ? arabic.get() : english.get();
}

QString cldrCategory(std::string_view language, double count) {
    const icu::PluralRules *rules = rulesFor(language);
    if (!rules) return QStringLiteral("other");
    std::string keyword;
    rules->select(count).toUTF8String(keyword);
    return QString::fromStdString(keyword);
}

} // namespace

QString realText(double value) {
    if (std::isnan(value)) return QStringLiteral("NaN");
    if (std::isinf(value)) return value > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    // Zero stays in fixed form. A magnitude below 1e-6 or from 1e21 up takes exponent form, so
    // 0.000001 stays fixed while 0.0000005 and 1e21 do not.
    const double magnitude = std::fabs(value);
    if (magnitude != 0 && (magnitude < 1e-6 || magnitude >= 1e21))
        return trimExponent(QString::number(value, 'e', QLocale::FloatingPointShortest));
    QString text = QString::number(value, 'f', QLocale::FloatingPointShortest);
    // With shortest precision a whole value such as 50 prints as "50", so ".0" is appended to give
    // "50.0".
    if (!text.contains(u'.')) text += QStringLiteral(".0");
    // When the fixed form leaves off the sign of negative zero, the minus is put back, giving
    // "-0.0".
    if (value == 0 && std::signbit(value) && !text.startsWith(u'-')) text.prepend(u'-');
    return text;
}

QString argText(const MessageArg &arg) {
    if (const auto *whole = std::get_if<qint64>(&arg)) return QString::number(*whole);
    if (const auto *real = std::get_if<double>(&arg)) return realText(*real);
    return std::get<QString>(arg);
}

QString wholeText(const MessageArg &arg) {
    // Only finite whole reals below 1e15 in magnitude are cast to qint64, so 45.0 gives "45".
    // Values such as 45.5, 1e15 and NaN go through argText and give "45.5", "1000000000000000.0"
    // and "NaN".
    if (const auto *real = std::get_if<double>(&arg); real && std::isfinite(*real) && std::trunc(*real) == *real &&
                                                       std::fabs(*real) < 1e15)
        return QString::number(qint64(*real));
    return argText(arg);
}

QString plural(std::string_view language, const MessageArg &count, const PluralForms &forms) {
    double n = 0;
    if (const auto *whole = std::get_if<qint64>(&count))
        n = double(*whole);
    else if (const auto *real = std::get_if<double>(&count))
        n = *real;
    else
        throw std::invalid_argument("plural: the count is not a number");

    // Exact counts of 1 and 2 take the one and two forms, when present, before any CLDR rule
    // applies, whatever the language.
    if (n == 1 && forms.one) return *forms.one;
    if (n == 2 && forms.two) return *forms.two;

    // Otherwise the category decides. A missing form falls back to other, except two, which tries
    // few before other.
    const QString category = cldrCategory(language, n);
    if (category == u"zero") return forms.zero.value_or(forms.other);
    if (category == u"one") return forms.one.value_or(forms.other);
    if (category == u"two") return forms.two ? *forms.two : forms.few.value_or(forms.other);
    if (category == u"few") return forms.few.value_or(forms.other);
    if (category == u"many") return forms.many.value_or(forms.other);
    return forms.other;
}

// Each item is inserted into the map; for a duplicate key, the first item is kept.
MessageLookup::MessageLookup(QString localeName, std::vector<Item> items)
    : localeName_(std::move(localeName)), entries_(items.begin(), items.end()) {}

const MessageLookup::Entry *MessageLookup::find(std::string_view key) const {
    const auto it = entries_.find(key);
    return it == entries_.end() ? nullptr : &it->second;
}

std::vector<std::string_view> MessageLookup::keys() const {
    std::vector<std::string_view> keys;
    keys.reserve(entries_.size());
    for (const auto &entry : entries_) keys.push_back(entry.first);
    return keys;
}

// A fixed text needs zero arguments and is returned as stored. A function entry is called only
// when the argument count equals its arity.
std::optional<QString> MessageLookup::evaluate(std::string_view key, MessageArgs args) const {
    const Entry *entry = find(key);
    if (!entry || qsizetype(args.size()) != entry->arity) return std::nullopt;
    if (!entry->function) return entry->text;
    return entry->function(args);
}

} // namespace intl

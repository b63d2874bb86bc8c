#pragma once

#include <QString>

#include <optional>
#include <span>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

// The message-catalogue library: one immutable catalogue per language, the
// text form of message arguments and plural selection by CLDR rules.
namespace intl {

// An argument of a message: a whole number, a real number or a text.
using MessageArg = std::variant<qint64, double, QString>;
using MessageArgs = std::span<const MessageArg>;

// Whole numbers as plain digits, reals as the shortest text that reads back
// as the same number with ".0" when whole ("50.0"), texts unchanged. Western
// digits whatever the language.
QString argText(const MessageArg &arg);
QString realText(double value);
// As argText, but a whole real number without its decimal point ("45").
QString wholeText(const MessageArg &arg);

// The forms of a plural message; a missing form falls back as CLDR allows.
struct PluralForms {
    std::optional<QString> zero;
    std::optional<QString> one;
    std::optional<QString> two;
    std::optional<QString> few;
    std::optional<QString> many;
    QString other;
};

// Picks the form for `count` by the plural rules of `language` ("en", "ar").
// Throws std::invalid_argument when the count is a text.
QString plural(std::string_view language, const MessageArg &count, const PluralForms &forms);

// One language's messages, keyed by message key. Built once, never changed.
class MessageLookup {
public:
    using Function = QString (*)(MessageArgs);

    // A fixed text (arity 0) or a message function of `arity` arguments.
    struct Entry {
        QString text;
        Function function = nullptr;
        int arity = 0;
    };
    using Item = std::pair<std::string_view, Entry>;

    static Entry fixed(QString text) { return Entry{std::move(text), nullptr, 0}; }
    static Entry function(Function f, int arity) { return Entry{QString(), f, arity}; }

    MessageLookup(QString localeName, std::vector<Item> items);
    MessageLookup(const MessageLookup &) = delete;
    MessageLookup &operator=(const MessageLookup &) = delete;

    const QString &localeName() const { return localeName_; }
    const Entry *find(std::string_view key) const;
    std::vector<std::string_view> keys() const;

    // The entry evaluated with `args`; nothing when the key is unknown or the
    // arguments do not fit the entry, so that the caller falls back.
    std::optional<QString> evaluate(std::string_view key, MessageArgs args = {}) const;

private:
    QString localeName_;
    std::unordered_map<std::string_view, Entry> entries_;
};

} // namespace intl

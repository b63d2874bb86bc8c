#pragma once

#include <QString>

#include "state/providers.h"

// Prices in the interface language, with Western digits, "," grouping and
// "." decimals in both; no decimals for a whole amount, else two. English:
// "EGP" and a tab, then the amount. Arabic, in its locale's currency pattern:
// a right-to-left mark, the amount, a no-break space, then "ج.م" and a tab.
class PriceFormatter {
public:
    explicit PriceFormatter(QString languageCode) : languageCode_(std::move(languageCode)) {}

    // NaN gives "NaN" and an infinite price "∞" (signed), without a symbol.
    QString formatPrice(double price) const;
    // The price as a label shows it: the tab a word space, none at the end
    // (a struck-through former price would strike it too).
    QString labelText(double price) const;
    // An amount taken off, as a label shows it: in English a minus and a
    // blank before the price; in Arabic the minus stays with the digits.
    QString subtractedLabelText(double amount) const;

    const QString &languageCode() const { return languageCode_; }
    bool operator==(const PriceFormatter &) const = default;

private:
    QString languageCode_;
};

// Follows the language: a new formatter whenever it changes.
extern const state::Provider<PriceFormatter> priceFormatterProvider;

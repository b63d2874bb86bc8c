#include "core/utils/price_formatter.h"

#include "core/utils/shown_text.h"

#include <cmath>

#include <QRegularExpression>

#include "features/localization/presentation/localization_notifier.h"

namespace {

QString grouped(const QString &digits)
{
    QString result;
    const qsizetype n = digits.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            result += QLatin1Char(',');
        result += digits[i];
    }
    return result;
}

} // namespace

QString PriceFormatter::formatPrice(double price) const
{
    if (std::isnan(price))
        return QStringLiteral("NaN");
    if (std::isinf(price))
        return price < 0 ? QStringLiteral("-∞") : QStringLiteral("∞");

    const bool whole = price == std::trunc(price);
    const QString text = QString::number(std::fabs(price), 'f', whole ? 0 : 2);
    const QString integerPart = text.section(QLatin1Char('.'), 0, 0);
    const QString fraction = whole ? QString() : QStringLiteral(".") + text.section(QLatin1Char('.'), 1, 1);
    const QString amount = grouped(integerPart) + fraction;
    // A tiny negative amount that rounds to zero is shown without a sign.
    const bool negative = price < 0 && text.contains(QRegularExpression(QStringLiteral("[1-9]")));
    if (languageCode_ == QStringLiteral("ar")) {
        // Arabic's currency pattern with Western digits: a right-to-left
        // mark, the amount, a no-break space, the symbol; its minus sign
        // carries a left-to-right mark so that it stays before the digits.
        return QStringLiteral("\u200F") + (negative ? QStringLiteral("\u200E-") : QString()) + amount +
               QChar(0x00A0) + QStringLiteral("ج.م\t");
    }
    return (negative ? QStringLiteral("-") : QString()) + QStringLiteral("EGP\t") + amount;
}

QString PriceFormatter::labelText(double price) const
{
    QString text = tabsAsSpaces(formatPrice(price));
    while (!text.isEmpty() && text.back() == QLatin1Char(' '))
        text.chop(1);
    return text;
}

QString PriceFormatter::subtractedLabelText(double amount) const
{
    if (languageCode_ == QStringLiteral("ar"))
        return labelText(-amount);
    return QStringLiteral("- ") + labelText(amount);
}

const state::Provider<PriceFormatter> priceFormatterProvider(
    [](state::Ref ref) { return PriceFormatter(ref.watch(localizationNotifierProvider)); });

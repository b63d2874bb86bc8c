#include "core/utils/price_formatter.h"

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

    const QString symbol = languageCode_ == QStringLiteral("ar") ? QStringLiteral("ج.م\t") : QStringLiteral("EGP\t");
    const bool whole = price == std::trunc(price);
    const QString text = QString::number(std::fabs(price), 'f', whole ? 0 : 2);
    const QString integerPart = text.section(QLatin1Char('.'), 0, 0);
    const QString fraction = whole ? QString() : QStringLiteral(".") + text.section(QLatin1Char('.'), 1, 1);
    // A tiny negative amount that rounds to zero is shown without a sign.
    const bool negative = price < 0 && text.contains(QRegularExpression(QStringLiteral("[1-9]")));
    return (negative ? QStringLiteral("-") : QString()) + symbol + grouped(integerPart) + fraction;
}

const state::Provider<PriceFormatter> priceFormatterProvider(
    [](state::Ref ref) { return PriceFormatter(ref.watch(localizationNotifierProvider)); });

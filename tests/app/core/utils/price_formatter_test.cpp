/*
 * Tests PriceFormatter in English and Arabic, and the provider that rebuilds it when the language
 * notifier changes. The expected texts spell out every separator. In English that is the symbol, a
 * tab and the grouped amount. In Arabic it is a right-to-left mark, the amount, a no-break space,
 * the symbol and a tab.
 */
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "core/utils/price_formatter.h"
#include "features/localization/presentation/localization_notifier.h"
#include "state/state.h"

namespace {

TEST(PriceFormatter, WholeAmountsHaveNoDecimalsOthersTwo)
{
    struct Row {
        double price;
        const char *en;
    };
    const double inf = std::numeric_limits<double>::infinity();
    // Whole amounts print no decimals and others exactly two, so 99.5 prints 99.50. After rounding
    // to two places, 99.999 still shows decimals as 100.00, and -0.001 becomes 0.00 with no minus.
    // 1e20 is grouped in full. NaN and the infinities carry no currency.
    const Row rows[] = {
        {1250.0, "EGP\t1,250"},
        {99.5, "EGP\t99.50"},
        {100.0, "EGP\t100"},
        {100.25, "EGP\t100.25"},
        {0.0, "EGP\t0"},
        {999.0, "EGP\t999"},
        {1000.0, "EGP\t1,000"},
        {1234567.891, "EGP\t1,234,567.89"},
        {0.005, "EGP\t0.01"},
        {99.999, "EGP\t100.00"},
        {-1500.5, "-EGP\t1,500.50"},
        {-0.001, "EGP\t0.00"},
        {1e20, "EGP\t100,000,000,000,000,000,000"},
        {std::nan(""), "NaN"},
        {inf, "∞"},
        {-inf, "-∞"},
    };
    const PriceFormatter en(QStringLiteral("en"));
    for (const Row &row : rows)
        EXPECT_EQ(en.formatPrice(row.price).toStdString(), row.en) << row.price;
}

TEST(PriceFormatter, ArabicFollowsItsCurrencyPatternWithWesternDigits)
{
    // A right-to-left mark, the amount, a no-break space, the symbol and its tab.
    const auto ar = [](const char *amount) {
        return QStringLiteral("\u200F") + QString::fromUtf8(amount) + QStringLiteral("\u00A0ج.م\t");
    };
    struct Row {
        double price;
        QString text;
    };
    // A negative amount gets a left-to-right mark before its minus, keeping the sign beside the
    // digits inside the right-to-left text.
    const Row rows[] = {
        {1250.0, ar("1,250")},
        {99.5, ar("99.50")},
        {0.0, ar("0")},
        {1234567.891, ar("1,234,567.89")},
        {-1500.5, ar("\u200E-1,500.50")},
        {-0.001, ar("0.00")},
        {std::nan(""), QStringLiteral("NaN")},
    };
    const PriceFormatter formatter(QStringLiteral("ar"));
    for (const Row &row : rows)
        EXPECT_EQ(formatter.formatPrice(row.price), row.text) << row.price;
}

// A label ends with the symbol (a struck-through price strikes no blank);
// an amount taken off keeps its minus with the digits in Arabic and has the
// minus and a blank before the price in English.
TEST(PriceFormatter, LabelsEndAtTheSymbolAndKeepTheMinusWithTheAmount)
{
    const PriceFormatter ar(QStringLiteral("ar"));
    const PriceFormatter en(QStringLiteral("en"));
    // Labels drop the trailing tab, and English uses a plain space between the symbol and the
    // amount.
    EXPECT_EQ(ar.labelText(1500), QStringLiteral("\u200F1,500\u00A0ج.م"));
    EXPECT_EQ(en.labelText(1500), QStringLiteral("EGP 1,500"));
    EXPECT_EQ(ar.subtractedLabelText(60), QStringLiteral("\u200F\u200E-60\u00A0ج.م"));
    EXPECT_EQ(en.subtractedLabelText(60), QStringLiteral("- EGP 60"));
}

// A language notifier that starts in English and can be switched from the test through setState.
class TestLanguage final : public LocalizationNotifier {
public:
    QString build() override { return QStringLiteral("en"); }
    void set(const QString &code) { setState(code); }
};

TEST(PriceFormatter, ProviderFollowsTheLanguage)
{
    state::Container container(
        {localizationNotifierProvider.overrideWith([] { return std::make_unique<TestLanguage>(); })});
    // The subscription is held in watch for the whole test; its callback does nothing.
    auto watch = container.listen(priceFormatterProvider, [](const PriceFormatter *, const PriceFormatter &) {});
    EXPECT_EQ(container.read(priceFormatterProvider).formatPrice(5), QStringLiteral("EGP\t5"));
    // The cast holds because the override made this notifier a TestLanguage.
    static_cast<TestLanguage &>(container.notifier(localizationNotifierProvider)).set(QStringLiteral("ar"));
    EXPECT_EQ(container.read(priceFormatterProvider).formatPrice(5), QStringLiteral("\u200F5\u00A0ج.م\t"));
}

} // namespace

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "core/utils/date_formatter.h"
#include "core/utils/price_formatter.h"
#include "core/utils/share_util.h"
#include "features/localization/presentation/localization_notifier.h"
#include "generated/l10n/app_localizations.h"
#include "state/state.h"

using namespace std::chrono_literals;

namespace {

TEST(PriceFormatter, WholeAmountsHaveNoDecimalsOthersTwo)
{
    struct Row {
        double price;
        const char *en;
    };
    const double inf = std::numeric_limits<double>::infinity();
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

TEST(PriceFormatter, ArabicUsesItsSymbolWithWesternDigits)
{
    const PriceFormatter ar(QStringLiteral("ar"));
    EXPECT_EQ(ar.formatPrice(1250.0), QStringLiteral("ج.م\t1,250"));
    EXPECT_EQ(ar.formatPrice(99.5), QStringLiteral("ج.م\t99.50"));
}

class TestLanguage final : public LocalizationNotifier {
public:
    QString build() override { return QStringLiteral("en"); }
    void set(const QString &code) { setState(code); }
};

TEST(PriceFormatter, ProviderFollowsTheLanguage)
{
    state::Container container(
        {localizationNotifierProvider.overrideWith([] { return std::make_unique<TestLanguage>(); })});
    auto watch = container.listen(priceFormatterProvider, [](const PriceFormatter *, const PriceFormatter &) {});
    EXPECT_EQ(container.read(priceFormatterProvider).formatPrice(5), QStringLiteral("EGP\t5"));
    static_cast<TestLanguage &>(container.notifier(localizationNotifierProvider)).set(QStringLiteral("ar"));
    EXPECT_EQ(container.read(priceFormatterProvider).formatPrice(5), QStringLiteral("ج.م\t5"));
}

class DateFormatterTest : public ::testing::Test {
protected:
    void SetUp() override { AppLocalizations::load(QStringLiteral("en")); }

    QString ago(std::chrono::milliseconds elapsed) const
    {
        return formatter.formatToDaysAgo(clock->now().addMSecs(-elapsed.count()));
    }

    std::shared_ptr<state::FakeClock> clock = std::make_shared<state::FakeClock>();
    DateFormatter formatter{clock};
};

TEST_F(DateFormatterTest, ElapsedTimeTexts)
{
    const auto day = 24h;
    struct Row {
        std::chrono::milliseconds elapsed;
        const char *text;
    };
    const Row rows[] = {
        {-5min, "Just now"},  // the future
        {0ms, "Just now"},
        {59999ms, "Just now"},
        {60s, "1 minute ago"},
        {59min + 59s, "59 minutes ago"},
        {60min, "1 hour ago"},
        {23h + 59min, "23 hours ago"},
        {day, "1 day ago"},
        {29 * day, "29 days ago"},
        {30 * day, "1 month ago"},
        {59 * day, "1 month ago"},
        {60 * day, "2 months ago"},
        {364 * day, "12 months ago"},
        {365 * day, "1 year ago"},
        {729 * day, "1 year ago"},
        {730 * day, "2 years ago"},
    };
    for (const Row &row : rows)
        EXPECT_EQ(ago(row.elapsed).toStdString(), row.text) << row.elapsed.count();
}

TEST_F(DateFormatterTest, FollowsTheLoadedCatalogue)
{
    AppLocalizations::load(QStringLiteral("ar"));
    EXPECT_EQ(ago(0ms), AppLocalizations::of(QStringLiteral("ar")).dateFormatterJustNow());
    EXPECT_EQ(ago(3h), AppLocalizations::of(QStringLiteral("ar")).dateFormatterHoursAgo(3));
    EXPECT_NE(ago(3h), AppLocalizations::of(QStringLiteral("en")).dateFormatterHoursAgo(3));
}

TEST_F(DateFormatterTest, MonthYear)
{
    EXPECT_EQ(formatter.formatMonthYear(QDateTime(QDate(2024, 3, 9), QTime(1, 0))), QStringLiteral("3/2024"));
    EXPECT_EQ(formatter.formatMonthYear(QDateTime(QDate(2025, 12, 31), QTime(23, 0))), QStringLiteral("12/2025"));
    EXPECT_EQ(formatter.formatMonthYear(QDateTime(QDate(987, 1, 1), QTime(0, 0))), QStringLiteral("1/0987"));
    AppLocalizations::load(QStringLiteral("ar"));
    EXPECT_EQ(formatter.formatMonthYear(QDateTime(QDate(2024, 3, 9), QTime(1, 0))), QStringLiteral("3/2024"));
}

TEST(ShareUtil, LinkCarriesTheSlugAsOneQueryValue)
{
    qputenv("NORVELANTA_BASE_URL", "http://127.0.0.1:8765/");
    EXPECT_EQ(ShareUtil::courseLink(QStringLiteral("intro-c")), QStringLiteral("http://127.0.0.1:8765/course?slug=intro-c"));
    EXPECT_EQ(ShareUtil::courseLink(QStringLiteral("a&b=c d")),
              QStringLiteral("http://127.0.0.1:8765/course?slug=a%26b%3Dc%20d"));
    EXPECT_EQ(ShareUtil::courseLink(QStringLiteral("مقدمة")),
              QStringLiteral("http://127.0.0.1:8765/course?slug=%D9%85%D9%82%D8%AF%D9%85%D8%A9"));

    AppLocalizations::load(QStringLiteral("en"));
    const CourseShareContent content =
        ShareUtil::courseShareContent(QStringLiteral("Intro to C"), QStringLiteral("Ada"), QStringLiteral("intro-c"));
    EXPECT_EQ(content.subject, QStringLiteral("Intro to C"));
    EXPECT_EQ(content.title, QStringLiteral("Share course"));
    EXPECT_EQ(content.text, AppLocalizations::current().shareSheetCourseMessageEn(
                                QStringLiteral("Intro to C"), QStringLiteral("Ada"),
                                QStringLiteral("http://127.0.0.1:8765/course?slug=intro-c")));
    qunsetenv("NORVELANTA_BASE_URL");
}

} // namespace

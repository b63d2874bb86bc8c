/*
 * Tests DateFormatter against a FakeClock so elapsed time is exact. ago subtracts a duration from
 * the fake now and formats the result. SetUp loads the English catalogue before each test because
 * the texts come from AppLocalizations.
 */
#include <gtest/gtest.h>

#include "core/utils/date_formatter.h"
#include "generated/l10n/app_localizations.h"
#include "state/clock.h"

using namespace std::chrono_literals;

namespace {

class DateFormatterTest : public ::testing::Test {
protected:
    void SetUp() override { AppLocalizations::load(QStringLiteral("en")); }

    QString ago(std::chrono::milliseconds elapsed) const
    {
        // A negative duration gives a time after now.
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
    // Under a minute is "Just now", and so is any future time; then come minutes, hours, and days
    // up to 29. Months count in 30-day steps, so 59 days is still 1 month and 364 days is 12
    // months. Years count in 365-day steps, so 729 days is still 1 year.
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
    // The formatter was built before Arabic was loaded, yet its texts follow the new catalogue, so
    // they are taken at each call.
    AppLocalizations::load(QStringLiteral("ar"));
    EXPECT_EQ(ago(0ms), AppLocalizations::of(QStringLiteral("ar")).dateFormatterJustNow());
    EXPECT_EQ(ago(3h), AppLocalizations::of(QStringLiteral("ar")).dateFormatterHoursAgo(3));
    EXPECT_NE(ago(3h), AppLocalizations::of(QStringLiteral("en")).dateFormatterHoursAgo(3));
}

TEST_F(DateFormatterTest, MonthYear)
{
    // The month is not padded and the year is padded to four digits, so year 987 prints 0987. The
    // format stays the same after Arabic is loaded.
    EXPECT_EQ(formatter.formatMonthYear(QDateTime(QDate(2024, 3, 9), QTime(1, 0))), QStringLiteral("3/2024"));
    EXPECT_EQ(formatter.formatMonthYear(QDateTime(QDate(2025, 12, 31), QTime(23, 0))), QStringLiteral("12/2025"));
    EXPECT_EQ(formatter.formatMonthYear(QDateTime(QDate(987, 1, 1), QTime(0, 0))), QStringLiteral("1/0987"));
    AppLocalizations::load(QStringLiteral("ar"));
    EXPECT_EQ(formatter.formatMonthYear(QDateTime(QDate(2024, 3, 9), QTime(1, 0))), QStringLiteral("3/2024"));
}

} // namespace

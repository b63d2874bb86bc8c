/*
 * Builds date texts for display. One is a fixed month/year form; the other is an elapsed-time
 * phrase from the current catalogue, chosen by comparing the date with the injected clock's now.
 */
#include "core/utils/date_formatter.h"

#include "generated/l10n/app_localizations.h"
#include "state/clock_provider.h"

QString DateFormatter::formatMonthYear(const QDateTime &date) const
{
    const QDate day = date.date();
    // The year is zero-padded to four digits, so March of year 987 gives "3/0987".
    return QStringLiteral("%1/%2").arg(day.month()).arg(day.year(), 4, 10, QLatin1Char('0'));
}

QString DateFormatter::formatToDaysAgo(const QDateTime &date) const
{
    const AppLocalizations &texts = AppLocalizations::current();
    // Milliseconds up to now, scaled to microseconds. A future date gives a negative value and so
    // falls under just now.
    const qint64 micros = date.msecsTo(clock_->now()) * 1000;
    if (micros / 1'000'000 < 60)
        return texts.dateFormatterJustNow();
    if (const qint64 minutes = micros / 60'000'000; minutes < 60)
        return texts.dateFormatterMinutesAgo(minutes);
    if (const qint64 hours = micros / 3'600'000'000; hours < 24)
        return texts.dateFormatterHoursAgo(hours);
    const qint64 days = micros / 86'400'000'000;
    if (days < 30)
        return texts.dateFormatterDaysAgo(days);
    // Days 30 to 364 count in 30-day months, so 45 days gives 1. From 365 on the count is whole
    // years, so 400 days gives 1.
    if (days > 364)
        return texts.dateFormatterYearsAgo(days / 365);
    return texts.dateFormatterMonthsAgo(days / 30);
}

const state::Provider<DateFormatter> dateFormatterProvider(
    [](state::Ref ref) { return DateFormatter(ref.read(state::clockProvider)); });

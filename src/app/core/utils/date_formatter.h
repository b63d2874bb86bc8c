#pragma once

#include <memory>

#include <QDateTime>
#include <QString>

#include "state/clock.h"
#include "state/providers.h"

// Month-year and elapsed-time texts, in the language of the last loaded
// catalogue (AppLocalizations::current()); digits are Western in both.
class DateFormatter {
public:
    explicit DateFormatter(std::shared_ptr<state::Clock> clock) : clock_(std::move(clock)) {}

    // "M/yyyy": month without a leading zero, four-digit year.
    QString formatMonthYear(const QDateTime &date) const;
    // Just now (under a minute, and any future date), then minutes, hours,
    // days (under 30), months (days / 30) and years (over 364 days, days / 365).
    QString formatToDaysAgo(const QDateTime &date) const;

    bool operator==(const DateFormatter &) const = default;

private:
    std::shared_ptr<state::Clock> clock_;
};

// Reads the time from clockProvider.
extern const state::Provider<DateFormatter> dateFormatterProvider;

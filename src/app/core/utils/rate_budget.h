#pragma once

#include <QtGlobal>

#include <optional>

// A budget of events that refills with time, for what an outside party can
// make the app do as often as it likes (a web page writing to its console):
// at most `burst` events at once, then `perSecond` a second. Times are a
// steady clock's milliseconds, given by the caller.
class RateBudget {
public:
    RateBudget(int burst, double perSecond);

    // Whether one more event fits at `nowMs`; it takes its share when it does.
    bool take(qint64 nowMs);
    // The events refused since the last call, which starts counting anew.
    qint64 takeRefused();

private:
    int m_burst;
    double m_perSecond;
    double m_tokens;
    std::optional<qint64> m_last;
    qint64 m_refused = 0;
};

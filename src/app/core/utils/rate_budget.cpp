/*
 * Keeps a token bucket that starts full and refills with elapsed time. It counts refusals until
 * takeRefused reads the count and clears it.
 */
#include "core/utils/rate_budget.h"

#include <algorithm>
#include <utility>

RateBudget::RateBudget(int burst, double perSecond) : m_burst(burst), m_perSecond(perSecond), m_tokens(burst) {}

bool RateBudget::take(qint64 nowMs) {
    // A clock that went back refills nothing.
    if (m_last && nowMs > *m_last) m_tokens = std::min<double>(m_burst, m_tokens + (nowMs - *m_last) * m_perSecond / 1000);
    // The last time only moves forward, so an earlier timestamp cannot add a later refill twice.
    if (!m_last || nowMs > *m_last) m_last = nowMs;
    if (m_tokens >= 1) {
        m_tokens -= 1;
        return true;
    }
    ++m_refused;
    return false;
}

qint64 RateBudget::takeRefused() {
    return std::exchange(m_refused, 0);
}

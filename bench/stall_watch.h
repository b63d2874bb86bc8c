#pragma once

// What the benches of a screen measure: the longest time the event loop did
// not turn, and the resident memory.
#include <algorithm>
#include <fstream>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include "core/utils/release_freed_memory.h"

namespace bench {

// The longest time between two turns of the event loop while it runs.
class StallWatch {
public:
    StallWatch() {
        m_ticker.setInterval(0);
        QObject::connect(&m_ticker, &QTimer::timeout, [this] {
            m_longest = std::max(m_longest, m_sinceTurn.nsecsElapsed() / 1e6);
            m_sinceTurn.restart();
        });
        m_sinceTurn.start();
        m_ticker.start();
    }
    double longestMs() const { return std::max(m_longest, m_sinceTurn.nsecsElapsed() / 1e6); }
    void restart() {
        m_longest = 0;
        m_sinceTurn.restart();
    }

private:
    QTimer m_ticker;
    QElapsedTimer m_sinceTurn;
    double m_longest = 0;
};

template <class Done> bool runUntil(Done done, int limitMs) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > limitMs) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

inline void runFor(int ms) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// The resident set in bytes, from /proc.
inline double residentBytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * 4096.0;
}

// The resident set to measure from: what the bench's own making of its
// answers freed is handed back first, so that it is not counted as the
// screen's (nor its later return to the system as the screen's saving).
inline double baselineResidentBytes() {
    releaseFreedMemory();
    return residentBytes();
}

} // namespace bench

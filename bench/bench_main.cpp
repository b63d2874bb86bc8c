// Widgets need an application; benchmarks run offscreen unless told otherwise.
// BENCH_SLOW_EVENTS=N prints each event that held the event loop for N ms
// or more, with its receiver, to find what a stall is.
#include <benchmark/benchmark.h>

#include <cstdio>

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QMetaEnum>

#include "host/allocator_arenas.h"

namespace {

class BenchApplication final : public QApplication {
public:
    BenchApplication(int &argc, char **argv) : QApplication(argc, argv) {
        m_slowMs = qEnvironmentVariableIntValue("BENCH_SLOW_EVENTS");
    }

    bool notify(QObject *receiver, QEvent *event) override {
        if (m_slowMs <= 0 || m_depth > 0) return QApplication::notify(receiver, event);
        ++m_depth;
        QElapsedTimer timer;
        timer.start();
        const QByteArray what = describe(receiver, event);
        const bool result = QApplication::notify(receiver, event);
        --m_depth;
        if (timer.elapsed() >= m_slowMs)
            std::fprintf(stderr, "slow event: %lld ms, %s\n", static_cast<long long>(timer.elapsed()), what.constData());
        return result;
    }

private:
    static QByteArray describe(QObject *receiver, QEvent *event) {
        QByteArray text = QMetaEnum::fromType<QEvent::Type>().valueToKey(event->type());
        for (QObject *o = receiver; o != nullptr; o = o->parent()) {
            text += QByteArray(" < ") + o->metaObject()->className();
            if (!o->objectName().isEmpty()) text += "#" + o->objectName().toUtf8();
        }
        return text;
    }

    int m_slowMs = 0;
    int m_depth = 0;
};

} // namespace

int main(int argc, char **argv) {
    // As the host does, before any thread: what memory a screen adds is
    // measured under the app's own allocator settings.
    host::shareAllocatorArenas();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    BenchApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

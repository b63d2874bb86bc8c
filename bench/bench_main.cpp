// Widgets need an application; benchmarks run offscreen unless told otherwise.
// BENCH_SLOW_EVENTS=N prints each event that held the event loop for N ms
// or more, with its receiver, to find what a stall is.
#include <benchmark/benchmark.h>

#include <cstdio>

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QMetaEnum>
#include <QPointer>
#include <QThread>

#include "host/memory_policy.h"

namespace {

class BenchApplication final : public QApplication {
public:
    BenchApplication(int &argc, char **argv) : QApplication(argc, argv) {
        m_slowMs = qEnvironmentVariableIntValue("BENCH_SLOW_EVENTS");
    }

    bool notify(QObject *receiver, QEvent *event) override {
        // The UI thread's events only: the others do not hold the window.
        if (m_slowMs <= 0 || m_depth > 0 || QThread::currentThread() != thread())
            return QApplication::notify(receiver, event);
        ++m_depth;
        // Only what costs nothing before the event: the receiver may be
        // gone after it.
        const char *type = QMetaEnum::fromType<QEvent::Type>().valueToKey(event->type());
        const char *className = receiver->metaObject()->className();
        const QPointer<QObject> guard(receiver);
        QElapsedTimer timer;
        timer.start();
        const bool result = QApplication::notify(receiver, event);
        --m_depth;
        if (timer.elapsed() >= m_slowMs) {
            const QByteArray chain = guard ? describe(guard) : QByteArray(className) + " (gone)";
            std::fprintf(stderr, "slow event: %lld ms, %s < %s\n", static_cast<long long>(timer.elapsed()),
                         type ? type : "?", chain.constData());
        }
        return result;
    }

private:
    static QByteArray describe(const QObject *receiver) {
        QByteArray text;
        for (const QObject *o = receiver; o != nullptr; o = o->parent()) {
            if (!text.isEmpty()) text += " < ";
            text += o->metaObject()->className();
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
    host::setMemoryPolicy();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    BenchApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

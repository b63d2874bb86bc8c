// The main of every test executable: test_main_core makes a QCoreApplication,
// test_main_gui (NORVELANTA_TEST_GUI) a QApplication.

#include <gtest/gtest.h>

#include <clocale>
#include <csignal>

#include <QCoreApplication>
#include <QEvent>
#include <QStandardPaths>

#ifdef NORVELANTA_TEST_GUI
#include <QApplication>
#else
#include <QCoreApplication>
#endif

#ifdef __SANITIZE_ADDRESS__
// Under the leak checker the libraries stay loaded to the end: memory that a
// library unloaded at exit still pointed to (mesa's driver, which Qt's GL
// probe opens and closes) would be reported as leaked from an unknown module,
// which no suppression can name. The program's own definition is the one
// every library's call finds.
extern "C" int dlclose(void *)
{
    return 0;
}
#endif

namespace {

// Work a test's end set going (requests its container ended resume, as
// cancelled, through calls queued on the application) runs before the next
// test starts, so that no test sees, or logs into, another's traffic. Run
// after the test's fixture is gone.
class QueuedCallsOfAnEndedTest final : public ::testing::EmptyTestEventListener {
public:
    void OnTestEnd(const ::testing::TestInfo &) override
    {
        if (QCoreApplication::instance())
            QCoreApplication::sendPostedEvents(QCoreApplication::instance(), QEvent::MetaCall);
    }
};

} // namespace

int main(int argc, char **argv)
{
    // A peer that hangs up (a test server, a stalled request torn down, a
    // helper process) makes a write fail with EPIPE, which the code under
    // test reports; the signal would end the whole test program instead.
#ifdef SIGPIPE
    std::signal(SIGPIPE, SIG_IGN);
#endif
    ::testing::InitGoogleTest(&argc, argv);
    // ctest's discovery only lists the tests; it needs no application (and a
    // GUI one might find no display).
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();
#ifdef NORVELANTA_TEST_GUI
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")
        && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // As the host does, for screens with an embedded browser.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
#else
    QCoreApplication app(argc, argv);
#endif
    // As the host does after its application: the video player's numbers.
    std::setlocale(LC_NUMERIC, "C");
    // Standard folders point at a test location, never at the user's own.
    QStandardPaths::setTestModeEnabled(true);
    ::testing::UnitTest::GetInstance()->listeners().Append(new QueuedCallsOfAnEndedTest);
    const int result = RUN_ALL_TESTS();
    // What a test left for a later turn of the event loop (a coroutine's
    // resume after its reply or its player went, a deferred delete) gets that
    // turn before the application goes, as it would in a running program:
    // the leak checker then reports only what nothing would ever free. Each
    // turn may post another; a few are plenty.
    for (int turn = 0; turn < 4; ++turn) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return result;
}

#include <clocale>
#include <cstdio>
#include <memory>
#include <utility>

#include <QApplication>
#include <QDir>
#include <QPointer>
#include <QScopeGuard>

#include "host/memory_policy.h"
#include "host/command_line.h"
#include "host/deferred_gl_context.h"
#include "host/engine_project.h"
#include "host/first_frame_marker.h"
#include "host/font_warm_up.h"
#include "host/engine_host_window.h"
#include "host/single_instance.h"
#include "host/window_placement.h"
#include "host/web_sandbox.h"
#ifdef Q_OS_WIN
#include "host/win/win32_helpers.h"
#endif

namespace {

int fail(const QString &message) {
    std::fprintf(stderr, "norvelanta: %s\n", qUtf8Printable(message));
    return 1;
}

// What the engine's side says when it could not start, then why.
int failToStart(const QString &reason) {
    std::fputs("Failed to create view controller.\n", stderr);
    return fail(reason);
}

} // namespace

int main(int argc, char **argv) {
#ifdef Q_OS_WIN
    host::win::AttachConsoleForOutput();
    const host::win::ComApartment comApartment;
    // argv is in the ANSI code page there: the wide command line is read.
    QStringList arguments;
    for (const std::string &argument : host::win::CollectCommandLineArgs())
        arguments.append(QString::fromStdString(argument));
#else
    // Taken before QApplication removes the options it knows from argv: the
    // application receives every argument as given.
    QStringList arguments = host::argumentsAfterProgramName(argc, argv);
#endif

    // Answered before anything else starts: no thread, no application, no
    // window.
    switch (host::commandLineAction(arguments)) {
    case host::CommandLineAction::PrintHelp:
        std::fputs(qUtf8Printable(host::helpText(QStringLiteral(NORVELANTA_LINK_SCHEME))), stdout);
        return 0;
    case host::CommandLineAction::PrintVersion:
        std::fputs(qUtf8Printable(host::versionText(QStringLiteral(NORVELANTA_VERSION))), stdout);
        return 0;
    case host::CommandLineAction::Run:
        break;
    }

    // Every variable the host sets is set here, before any thread starts:
    // the environment cannot be changed safely while another thread may
    // read it.
    host::disableWebSandboxForRoot();
    host::setMemoryPolicy();

    // The fonts' configuration is read while the application and its window
    // are made.
    host::FontWarmUp fonts;
    // The embedded browser draws through a GL context shared with the
    // window's; sharing can only be switched on before the application. The
    // shared context itself is made with the first browser.
    host::deferSharedGlContext();
    QApplication application(argc, argv);
    // The application has just taken the user's locale; the video player
    // (libmpv) reads and writes numbers only under the "C" one.
    std::setlocale(LC_NUMERIC, "C");
    // Whatever way main ends, the fonts' threads end before the application.
    const auto fontsFinished = qScopeGuard([&fonts] { fonts.finish(); });
    QApplication::setApplicationVersion(QStringLiteral(NORVELANTA_VERSION));

    // A later start hands its arguments (a link, say) to the running one and
    // ends before it has a window.
    host::SingleInstance instance(host::SingleInstance::socketNameFor(QStringLiteral(NORVELANTA_APP_ID)));
    switch (instance.handOver(arguments)) {
    case host::SingleInstance::HandOver::Taken:
        return 0;
    case host::SingleInstance::HandOver::NotTaken:
        return fail(QStringLiteral("the running instance did not take the arguments"));
    case host::SingleInstance::HandOver::NoInstance:
        break;
    }
    instance.listen();
    // Only a start that goes on to a window fills the font database.
    fonts.fillFontDatabase();

    host::EngineProject project = host::EngineProject::fromDataDir(
        QCoreApplication::applicationDirPath() + QStringLiteral("/data"), std::move(arguments));
    project.windowPlacementPath = host::WindowPlacement::defaultPath();
    // The application reads its assets as "assets:<name>".
    QDir::setSearchPaths(QStringLiteral("assets"), {project.assetsPath});

    host::EngineHostWindow window(project);
    host::reportFirstFrame(&window);
    // Shows the window once the application's root widget is in it.
    if (!window.open())
        return failToStart(window.errorString());
    if (window.windowHandle() == nullptr || !window.isVisible())
        return failToStart(QStringLiteral("cannot create the main window"));
#ifdef Q_OS_WIN
    const auto handle = reinterpret_cast<HWND>(window.winId());
    host::win::ExcludeFromCapture(handle);
    host::win::ApplySystemColorMode(handle);
#endif

    // The application takes later starts' arguments through this method, if
    // its root has it; the image exports nothing else.
    const QPointer<QWidget> receiver = window.root();
    QObject::connect(
        &instance, &host::SingleInstance::argumentsReceived, &window, [&window, receiver](const QStringList &later) {
            window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
            window.raise();
            window.activateWindow();
            if (!receiver.isNull() && receiver->metaObject()->indexOfMethod("receiveArguments(QStringList)") >= 0)
                QMetaObject::invokeMethod(receiver.data(), "receiveArguments", Q_ARG(QStringList, later));
        });

    // Closing the window, the last one, ends the loop.
    application.exec();
    return 0;
}

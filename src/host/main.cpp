#include <cstdio>
#include <memory>
#include <utility>

#include <QApplication>
#include <QDir>
#include <QPointer>

#include "host/app_image.h"
#include "host/engine_project.h"
#include "host/first_frame_marker.h"
#include "host/main_window.h"
#include "host/single_instance.h"

namespace {

int fail(const QString &message) {
    std::fprintf(stderr, "norvelanta: %s\n", qUtf8Printable(message));
    return 1;
}

} // namespace

int main(int argc, char **argv) {
    // Taken before QApplication removes the options it knows from argv: the
    // application receives every argument as given.
    QStringList arguments = host::argumentsAfterProgramName(argc, argv);

    // The embedded browser draws through a GL context shared with the
    // window's; sharing can only be switched on before the application.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication application(argc, argv);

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

    const host::EngineProject project = host::EngineProject::fromDataDir(
        QCoreApplication::applicationDirPath() + QStringLiteral("/data"), std::move(arguments));
    // The application reads its assets as "assets:<name>".
    QDir::setSearchPaths(QStringLiteral("assets"), {project.assetsPath});

    host::AppImage image(project.imagePath);
    if (!image.load())
        return fail(image.errorString());
    std::unique_ptr<QWidget> root = image.createRootWidget(project.arguments);
    if (root == nullptr)
        return fail(image.errorString());

    // The application takes later starts' arguments through this method, if
    // its root has it; the image exports nothing else.
    const QPointer<QWidget> receiver = root.get();
    host::MainWindow window(std::move(root));
    QObject::connect(
        &instance, &host::SingleInstance::argumentsReceived, &window, [&window, receiver](const QStringList &later) {
            window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
            window.raise();
            window.activateWindow();
            if (!receiver.isNull() && receiver->metaObject()->indexOfMethod("receiveArguments(QStringList)") >= 0)
                QMetaObject::invokeMethod(receiver.data(), "receiveArguments", Q_ARG(QStringList, later));
        });
    // Qt paints a widget only once its window is exposed, so the window is
    // shown at once; its first frame follows in the first turn of the loop.
    host::reportFirstFrame(&window);
    window.show();
    if (window.windowHandle() == nullptr || !window.isVisible())
        return fail(QStringLiteral("cannot create the main window"));

    // Closing the window, the last one, ends the loop.
    application.exec();
    return 0;
}

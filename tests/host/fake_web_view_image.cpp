// A stand-in for the application image that shows a web view: it loads its
// first argument and, once the page has loaded, prints "loaded <ok> <title>"
// and ends the run, so a test sees from outside whether the embedded
// browser works in the host's process.

#include <cstdio>

#include <QCoreApplication>
#include <QUrl>
#include <QOpenGLContext>
#include <QGuiApplication>
#include <QWebEngineView>

#include "app/main/app_entry.h"

// Qt's own, exported but not in its public headers.
QOpenGLContext *qt_gl_global_share_context();

QWidget *norvelanta_app_main(int argc, const char *const *argv) {
    // As the app does before its first browser: the host leaves the shared
    // context unmade.
    if (QOpenGLContext *shared = qt_gl_global_share_context(); shared != nullptr && !shared->isValid()) {
        shared->setScreen(QGuiApplication::primaryScreen());
        shared->create();
    }
    auto *view = new QWebEngineView();
    if (argc > 0) {
        QObject::connect(view, &QWebEngineView::loadFinished, view, [view](bool ok) {
            std::printf("loaded %s %s\n", ok ? "true" : "false", qUtf8Printable(view->title()));
            std::fflush(stdout);
            QCoreApplication::quit();
        });
        view->load(QUrl(QString::fromUtf8(argv[0])));
    }
    return view;
}

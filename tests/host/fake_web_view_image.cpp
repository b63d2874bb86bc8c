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

QWidget *norvelanta_app_main(int argc, const char *const *argv) {
    // As the app does before its first browser: the host leaves the shared
    // context unmade.
    if (QOpenGLContext *shared = QOpenGLContext::globalShareContext(); shared != nullptr && !shared->isValid()) {
        shared->setScreen(QGuiApplication::primaryScreen());
        if (!shared->create()) std::fputs("the shared GL context could not be made\n", stderr);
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

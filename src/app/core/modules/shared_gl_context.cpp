#include "core/modules/shared_gl_context.h"

#include <QGuiApplication>
#include <QOpenGLContext>

#include "core/modules/module_loader.h"

// Qt's own, exported but not in its public headers.
QOpenGLContext *qt_gl_global_share_context();

void makeSharedGlContext() {
    QOpenGLContext *shared = qt_gl_global_share_context();
    if (shared == nullptr || shared->isValid()) return;
    shared->setScreen(QGuiApplication::primaryScreen());
    shared->create();
}

WebModule *loadWebModule(ModuleLoader &modules) {
    WebModule *web = modules.web();
    if (web != nullptr) makeSharedGlContext();
    return web;
}

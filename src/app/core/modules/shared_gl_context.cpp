/*
 * Makes the application's global share GL context on first need, and loads the web module so that
 * context exists before any browser does.
 */
#include "core/modules/shared_gl_context.h"

#include <QGuiApplication>
#include <QOpenGLContext>

#include "core/modules/module_loader.h"
#include "core/utils/logger.h"

bool makeSharedGlContext() {
    QOpenGLContext *shared = QOpenGLContext::globalShareContext();
    if (shared == nullptr) {
        Logger::e(QStringLiteral("GL: no shared context (Qt::AA_ShareOpenGLContexts was not set before the application)"));
        return false;
    }
    // Already made by an earlier browser: nothing to do.
    if (shared->isValid()) return true;
    shared->setScreen(QGuiApplication::primaryScreen());
    if (!shared->create()) {
        // The browser then draws without sharing the window's GL, in software.
        Logger::e(QStringLiteral("GL: the shared context could not be made"));
        return false;
    }
    return true;
}

WebModule *loadWebModule(ModuleLoader &modules) {
    WebModule *web = modules.web();
    // A failed context is only logged; the module is still returned.
    if (web != nullptr) makeSharedGlContext();
    return web;
}

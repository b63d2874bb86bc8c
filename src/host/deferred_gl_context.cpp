#include "host/deferred_gl_context.h"

#include <QCoreApplication>
#include <QOpenGLContext>

// Qt has no public form of this: with Qt::AA_ShareOpenGLContexts alone, the
// application makes and creates the share context itself as it starts,
// which loads the GL driver (a large part of a cold start under X).
void qt_gl_set_global_share_context(QOpenGLContext *context);

namespace host {

void deferSharedGlContext() {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // Lives as long as the process: the web engine may use it while the
    // application winds down. Read back through QOpenGLContext::globalShareContext().
    qt_gl_set_global_share_context(new QOpenGLContext);
}

} // namespace host

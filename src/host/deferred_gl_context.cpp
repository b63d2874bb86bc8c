#include "host/deferred_gl_context.h"

#include <QCoreApplication>
#include <QOpenGLContext>

// Qt's own, exported but not in its public headers.
void qt_gl_set_global_share_context(QOpenGLContext *context);

namespace host {

void deferSharedGlContext() {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // Lives as long as the process: the web engine may use it while the
    // application winds down.
    qt_gl_set_global_share_context(new QOpenGLContext);
}

} // namespace host

#pragma once

namespace host {

// The embedded browser draws through a GL context shared with the window's,
// which Qt makes when the application starts (Qt::AA_ShareOpenGLContexts),
// loading the GL driver with it. Set before QApplication, this hands Qt a
// share context that is not made yet, so that nothing starts GL before the
// first browser; the application makes it then (makeSharedGlContext).
void deferSharedGlContext();

} // namespace host

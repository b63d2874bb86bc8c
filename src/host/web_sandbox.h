#pragma once

namespace host {

// The web engine refuses to start its sandboxed helpers as root and takes
// the whole process down with it. As root, and unless the user set
// QTWEBENGINE_DISABLE_SANDBOX (whatever its value), the sandbox is turned
// off with one line on stderr saying so. Must run before QApplication.
void disableWebSandboxForRoot();

} // namespace host

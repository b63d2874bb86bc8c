/*
 * Switches the web engine's sandbox off for a process running as root by setting its variable,
 * keeping any value the user already set.
 */
#include "host/web_sandbox.h"

#include <cstdio>

#include <QtGlobal>

#ifndef Q_OS_WIN
#include <unistd.h>
#endif

namespace host {

void disableWebSandboxForRoot() {
#ifndef Q_OS_WIN
    static constexpr char kVariable[] = "QTWEBENGINE_DISABLE_SANDBOX";
    // The effective user decides, so a setuid-root start counts as root.
    if (geteuid() != 0 || qEnvironmentVariableIsSet(kVariable)) return;
    qputenv(kVariable, "1");
    std::fputs("norvelanta: running as root, the web engine's sandbox is off\n", stderr);
#endif
}

} // namespace host

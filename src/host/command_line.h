#pragma once

#include <QString>
#include <QStringList>

namespace host {

// The options the host answers itself, without a window, as desktop programs
// do. Anything else (a link above all) goes to the application.
enum class CommandLineAction { Run, PrintHelp, PrintVersion };

CommandLineAction commandLineAction(const QStringList &arguments);

// "norvelanta 1.0.0 (build 5)" for the build's version text "1.0.0+5".
QString versionText(const QString &buildVersion);

QString helpText(const QString &linkScheme);

} // namespace host

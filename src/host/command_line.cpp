/*
 * Decides from the command line whether the host prints help or version text instead of starting,
 * and formats those texts.
 */
#include "host/command_line.h"

namespace host {

CommandLineAction commandLineAction(const QStringList &arguments) {
    // Only the first argument is an option: a link that happens to read
    // "--help" further on is the application's.
    if (arguments.isEmpty())
        return CommandLineAction::Run;
    const QString &first = arguments.first();
    // Matching is exact and case-sensitive, so "--Help" or "--help=x" runs the application.
    if (first == QLatin1String("--help") || first == QLatin1String("-h"))
        return CommandLineAction::PrintHelp;
    if (first == QLatin1String("--version") || first == QLatin1String("-v"))
        return CommandLineAction::PrintVersion;
    return CommandLineAction::Run;
}

QString versionText(const QString &buildVersion) {
    // Splits at the first '+': "1.0.0+5" gives "norvelanta 1.0.0 (build 5)" and "1.0.0+5+x" gives
    // build "5+x"; without a '+', "1.0.0" prints "norvelanta 1.0.0".
    const qsizetype plus = buildVersion.indexOf(QLatin1Char('+'));
    if (plus < 0)
        return QStringLiteral("norvelanta %1\n").arg(buildVersion);
    return QStringLiteral("norvelanta %1 (build %2)\n").arg(buildVersion.left(plus), buildVersion.mid(plus + 1));
}

// The scheme fills the single %1 placeholder, and the text ends with a newline, as versionText's
// does.
QString helpText(const QString &linkScheme) {
    return QStringLiteral("Usage: norvelanta [--help | --version | LINK]\n"
                          "\n"
                          "Courses, lessons and quizzes in English and Arabic.\n"
                          "\n"
                          "Options:\n"
                          "  -h, --help     print this text and exit\n"
                          "  -v, --version  print the version and exit\n"
                          "\n"
                          "LINK is a link of the app's scheme, %1:..., which opens what it names.\n"
                          "When the app already runs, the link goes to its window.\n"
                          "\n"
                          "Environment:\n"
                          "  NORVELANTA_BASE_URL  the backend's address (https, or http on a\n"
                          "                       loopback address) in place of the built-in one\n")
        .arg(linkScheme);
}

} // namespace host

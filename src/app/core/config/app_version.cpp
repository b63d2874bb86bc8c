/*
 * Derives the installed app version from the build's version setting and exposes it through a
 * provider.
 */
#include "core/config/app_version.h"

#ifndef NORVELANTA_VERSION
#error "NORVELANTA_VERSION must be defined by the build"
#endif

namespace AppVersion {

QString installedFrom(const QString &productVersion) {
    // This keeps field 0 of a "+" split, then trims it; with no "+" the whole string is kept.
    return productVersion.section(QLatin1Char('+'), 0, 0).trimmed();
}

QString installed() {
    return installedFrom(QStringLiteral(NORVELANTA_VERSION));
}

} // namespace AppVersion

const state::Provider<QString> installedAppVersionProvider([](state::Ref) { return AppVersion::installed(); });

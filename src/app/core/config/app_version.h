#pragma once

#include <QString>

#include "state/providers.h"

namespace AppVersion {

// A product version up to its first "+": "1.0.0+5" gives "1.0.0".
QString installedFrom(const QString &productVersion);

// The build's version setting (NORVELANTA_VERSION), so cut.
QString installed();

} // namespace AppVersion

// The installed version the update check compares; tests override it.
extern const state::Provider<QString> installedAppVersionProvider;

/*
 * Names the three outcomes of the update check and spells each as its enumerator name; a value
 * outside the enum gives an empty string.
 */
#pragma once

#include <QString>

// What the update check asks of the user.
enum class AppUpdateStatus { notRequired, optionalUpdate, forceUpdate };

inline QString toString(AppUpdateStatus status) {
    switch (status) {
    case AppUpdateStatus::notRequired:
        return QStringLiteral("notRequired");
    case AppUpdateStatus::optionalUpdate:
        return QStringLiteral("optionalUpdate");
    case AppUpdateStatus::forceUpdate:
        return QStringLiteral("forceUpdate");
    }
    return {};
}

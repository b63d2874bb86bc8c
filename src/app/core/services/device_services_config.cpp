/*
 * Exposes three build-time settings as QStrings; the #error stops the build when any one of them
 * is not defined.
 */
#include "core/services/device_services_config.h"

#if !defined(NORVELANTA_APP_ID) || !defined(NORVELANTA_LINK_SCHEME) || !defined(NORVELANTA_WHATSAPP_HOST)
#error "the platform service settings must be defined by the build"
#endif

namespace DeviceServicesConfig {

// Each call builds a QString from the compile-time literal; nothing is read at run time.
QString appId() {
    return QStringLiteral(NORVELANTA_APP_ID);
}

QString linkScheme() {
    return QStringLiteral(NORVELANTA_LINK_SCHEME);
}

QString whatsAppHost() {
    return QStringLiteral(NORVELANTA_WHATSAPP_HOST);
}

} // namespace DeviceServicesConfig

#pragma once

#include <QString>

// Build settings of the platform services (set in device_services.cmake).
namespace DeviceServicesConfig {

// The application id in reverse-domain form: the desktop entry's name (the
// notifications' "desktop-entry" hint) and the single-instance socket's.
QString appId();

// The URL scheme of the app's links, "norvelanta" by default.
QString linkScheme();

// The host of the web click-to-chat page, "wa.me" by default.
QString whatsAppHost();

} // namespace DeviceServicesConfig

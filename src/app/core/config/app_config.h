#pragma once

#include <QString>

// Where the backend lives when nothing better is known. The built-in address
// is a build setting (NORVELANTA_DEFAULT_BASE_URL); the environment variable
// NORVELANTA_BASE_URL overrides it for a run (the demo backend's script sets
// it). The same address is the site of shared course links.
namespace AppConfig {

// The environment override when it is an acceptable base URL, else the
// built-in address.
QString defaultBaseUrl();

// A backend base URL must be https with a host; plain http is allowed only
// for loopback hosts (tests and the demo backend). No query, fragment or
// user info: paths are joined onto it.
bool isAcceptableBaseUrl(const QString &url);

// An acceptable NORVELANTA_BASE_URL; else the candidate (a remote value,
// say) when acceptable; else the built-in address.
// An empty or rejected candidate never fails start-up.
QString chooseBaseUrl(const QString &candidate);

} // namespace AppConfig

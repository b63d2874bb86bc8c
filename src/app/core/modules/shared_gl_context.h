#pragma once

class ModuleLoader;
class WebModule;

// The web module, with the GL context the browser shares with the window
// made before any browser is: the host leaves it unmade so that GL starts only with the
// first browser. Null when the module is missing.
WebModule *loadWebModule(ModuleLoader &modules);

// Makes the application's shared GL context if it is not made yet; false
// (and logged) when there is none or it cannot be made.
bool makeSharedGlContext();

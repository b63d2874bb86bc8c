#pragma once

class QWidget;

// An embedded browser's page draws in a native window of its own, which lies
// over whatever the app draws in its place. So the page's `window` hides while
// a sheet, a dialog or a whole-window overlay (no connection, maintenance)
// covers `browser`, the widget that holds it, and shows again after.
void hideBrowserWhileCovered(QWidget *browser, QWidget *window);

#pragma once

#include <QStringList>

// The Work Sans files compiled into the app (":/assets/fonts"); the Arabic and
// emoji families are the system's. load() registers the files once; it is
// called by AppTheme::apply and is safe to call again.
class AppFonts {
public:
    AppFonts() = delete;

    // True when every file registered.
    static bool load();
    // The families to draw a style's family with, the Arabic fallback last.
    static QStringList familiesFor(const QString &styleFamily);
    // The family the Arabic letters are drawn with.
    static QString arabic();
    // The colour emoji family the country flags are drawn with.
    static QString emojiFamily();
};

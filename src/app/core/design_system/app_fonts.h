#pragma once

#include <QStringList>

// The font files compiled into the app (":/assets/fonts"). load() registers
// them once; it is called by AppTheme::apply and is safe to call again.
class AppFonts {
public:
    AppFonts() = delete;

    // True when every file registered.
    static bool load();
    // The families to draw a style's family with, the Arabic fallback last.
    static QStringList familiesFor(const QString &styleFamily);
    // The colour emoji family the country flags are drawn with.
    static QString emojiFamily();
};

#pragma once

#include <memory>
#include <optional>
#include <vector>

#include <QColor>
#include <QMargins>
#include <QPalette>
#include <QString>

#include "core/design_system/app_color.h"
#include "core/design_system/app_text_style.h"

class QApplication;

// A typed slot for app data carried by a theme.
class ThemeExtension {
public:
    virtual ~ThemeExtension() = default;
};

class AppColorsExtension final : public ThemeExtension {
public:
    explicit AppColorsExtension(std::shared_ptr<const AppColor> colors);

    const AppColor &colors() const { return *m_colors; }
    std::shared_ptr<const AppColor> colorsPointer() const { return m_colors; }

    // For theme animations: palettes switch at the half-way point, they are
    // never blended. Anything that is not an AppColorsExtension leaves this one.
    AppColorsExtension lerp(const ThemeExtension *other, double t) const;

private:
    std::shared_ptr<const AppColor> m_colors;
};

// How one kind of button is drawn, before a button's own overrides.
struct ButtonTheme {
    TextStyle textStyle;
    QColor background;  // invalid: none
    QColor foreground;
    qreal cornerRadius = 0;
    QColor borderColor;  // invalid: no border
    qreal borderWidth = 0;
    std::optional<QMargins> padding;
};

struct AppBarTheme {
    QColor background;
    QColor foreground;
    TextStyle titleStyle;
    int height = 56;
};

struct BottomNavigationTheme {
    QColor background;
    QColor selectedColor;
    QColor unselectedColor;
    TextStyle selectedLabelStyle;
    TextStyle unselectedLabelStyle;
};

struct SliderTheme {
    qreal trackHeight = 4;
    QColor activeTrack;
    QColor inactiveTrack;
    QColor thumb;
    QColor overlay;
    qreal overlayRadius = 12;
    qreal thumbRadius = 6;
};

// The toolkit-neutral theme value: what the app's widgets draw with, the
// palette for plain Qt widgets and the one style sheet of the application.
struct AppThemeData {
    std::vector<std::shared_ptr<const ThemeExtension>> extensions;
    QColor primaryColor;
    QColor scaffoldBackground;
    AppBarTheme appBar;
    ButtonTheme filledButton;
    ButtonTheme textButton;
    ButtonTheme outlinedButton;
    BottomNavigationTheme bottomNavigation;
    QColor bottomSheetBackground;
    SliderTheme slider;
    QColor floatingActionBackground;
    QColor floatingActionForeground;
    QPalette palette;
    QString styleSheet;
};

class AppThemeExtension {
public:
    AppThemeExtension() = delete;
    // The theme's palette extension; a theme without one is a programming error.
    static const AppColorsExtension &appColorsExtension(const AppThemeData &theme);
};

class AppTheme {
public:
    AppTheme() = delete;

    // A new value on every call; equal in content every time.
    static AppThemeData lightTheme();

    // Loads the fonts and installs the theme's palette, font and style sheet
    // on the application; current() returns it from then on.
    static void apply(QApplication &app);
    // The installed theme (the light theme before apply()).
    static const AppThemeData &current();

    // Shorthands for widgets.
    static const AppColor &colors() { return AppThemeExtension::appColorsExtension(current()).colors(); }
    static QColor primary() { return colors().primary(); }

private:
    static std::shared_ptr<const AppColor> _lightColors();
};

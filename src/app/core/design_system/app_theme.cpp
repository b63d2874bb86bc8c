/*
 * Builds the app's light theme from the LightAppColor palette and installs it on the application.
 * lightTheme puts the palette in the theme's extensions and derives a QPalette and a style sheet
 * from it for plain Qt widgets. apply loads the fonts, creates the run-wide theme once and sets
 * AppStyle when it isn't already the style. It then pushes the palette, font and style sheet onto
 * the application. current() returns that theme, or a light theme of its own before apply runs.
 */
#include "core/design_system/app_theme.h"
#include "core/widgets/accessibility.h"

#include <cmath>

#include <QApplication>

#include "core/design_system/app_fonts.h"
#include "core/design_system/app_style.h"

AppColorsExtension::AppColorsExtension(std::shared_ptr<const AppColor> colors) : m_colors(std::move(colors)) {
    // A null palette would make colors() dereference null; only debug builds stop here.
    Q_ASSERT(m_colors);
}

AppColorsExtension AppColorsExtension::lerp(const ThemeExtension *other, double t) const {
    // dynamic_cast yields null for a null pointer or another extension type, and in either case
    // this palette is kept.
    const auto *that = dynamic_cast<const AppColorsExtension *>(other);
    if (!that) return *this;
    // NaN compares false, so it takes the other palette.
    return t < 0.5 ? *this : *that;
}

// Returns the first AppColorsExtension in the list; any later one is never reached.
const AppColorsExtension &AppThemeExtension::appColorsExtension(const AppThemeData &theme) {
    for (const auto &extension : theme.extensions) {
        if (const auto *colors = dynamic_cast<const AppColorsExtension *>(extension.get())) return *colors;
    }
    Q_ASSERT_X(false, "AppThemeExtension", "theme without AppColorsExtension");
    // Release builds pass the assert and get a static light palette, so the returned reference
    // always outlives the call.
    static const AppColorsExtension fallback(std::make_shared<LightAppColor>());
    return fallback;
}

std::shared_ptr<const AppColor> AppTheme::_lightColors() {
    // Built once; every lightTheme call shares this one palette object.
    static const std::shared_ptr<const AppColor> colors = std::make_shared<LightAppColor>();
    return colors;
}

namespace {

// HexArgb gives #AARRGGBB, alpha first, so opaque white becomes #ffffffff.
QString css(const QColor &c) { return c.name(QColor::HexArgb); }

QPalette paletteFor(const AppColor &c) {
    QPalette p;
    p.setColor(QPalette::Window, c.white());
    p.setColor(QPalette::Base, c.white());
    p.setColor(QPalette::AlternateBase, c.gray100());
    p.setColor(QPalette::WindowText, c.black());
    p.setColor(QPalette::Text, c.black());
    p.setColor(QPalette::ButtonText, c.black());
    p.setColor(QPalette::Button, c.white());
    p.setColor(QPalette::Highlight, c.primary());
    p.setColor(QPalette::HighlightedText, c.white());
    p.setColor(QPalette::PlaceholderText, c.gray650());
    p.setColor(QPalette::Link, c.primary());
    p.setColor(QPalette::ToolTipBase, c.white());
    p.setColor(QPalette::ToolTipText, c.black());
    p.setColor(QPalette::Disabled, QPalette::Text, c.gray650());
    p.setColor(QPalette::Disabled, QPalette::WindowText, c.gray650());
    p.setColor(QPalette::Disabled, QPalette::ButtonText, c.gray650());
    return p;
}

// For the plain Qt widgets screens use directly; the app's own widgets paint
// from the theme value.
QString styleSheetFor(const AppColor &c) {
    // Placeholders: %1 white, %2 gray500, %3 black, %4 gray100, %5 gray300, %6 primary. The
    // multi-string arg replaces them all in one pass, so a colour's text is never substituted
    // again.
    return QStringLiteral(
               "QWidget#scaffold { background: %1; }"
               "QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; border: none; }"
               "QScrollBar:vertical { background: transparent; width: 8px; margin: 0; }"
               "QScrollBar::handle:vertical { background: %2; border-radius: 4px; min-height: 24px; }"
               "QScrollBar::add-line, QScrollBar::sub-line { height: 0; width: 0; }"
               "QScrollBar:horizontal { background: transparent; height: 8px; margin: 0; }"
               "QScrollBar::handle:horizontal { background: %2; border-radius: 4px; min-width: 24px; }"
               "QToolTip { background: %1; color: %3; border: 1px solid %4; }"
               "QSlider::groove:horizontal { height: 4px; background: %5; border-radius: 2px; }"
               "QSlider::sub-page:horizontal { background: %6; border-radius: 2px; }"
               "QSlider::add-page:horizontal { background: %5; border-radius: 2px; }"
               "QSlider::handle:horizontal { background: %6; width: 12px; height: 12px; margin: -4px 0; border-radius: 6px; }"
               "QCheckBox::indicator:checked { background: %6; }"
               // A radio is round: a ring, and a dot inside it when chosen.
               "QRadioButton::indicator { width: 16px; height: 16px; border-radius: 10px; border: 2px solid %2;"
               " background: %1; }"
               "QRadioButton::indicator:checked { border-color: %6; background: qradialgradient(cx: 0.5, cy: 0.5,"
               " radius: 0.5, fx: 0.5, fy: 0.5, stop: 0 %6, stop: 0.55 %6, stop: 0.6 %1, stop: 1 %1); }")
        .arg(css(c.white()), css(c.gray500()), css(c.black()), css(c.gray100()), css(c.gray300()), css(c.primary()));
}

AppThemeData *&installed() {
    // A pointer held in a function-local static and returned by reference, so apply() can set it
    // and current() can read it; null until apply() runs.
    static AppThemeData *theme = nullptr;
    return theme;
}

}  // namespace

AppThemeData AppTheme::lightTheme() {
    const auto colors = _lightColors();
    const AppColor &c = *colors;
    AppThemeData t;
    // The palette travels as an extension so that AppThemeExtension::appColorsExtension can find
    // it.
    t.extensions.push_back(std::make_shared<AppColorsExtension>(colors));
    t.primaryColor = c.primary();
    t.scaffoldBackground = c.white();
    t.appBar = AppBarTheme{c.white(), c.black(), AppTextStyle::workSans16pxSemibold(), 56};
    t.filledButton = ButtonTheme{AppTextStyle::workSans20pxSemibold(), c.primary(), c.white(), 10, {}, 0, std::nullopt};
    t.textButton = ButtonTheme{AppTextStyle::workSans16pxSemibold(), {}, c.primary(), 0, {}, 0, std::nullopt};
    t.outlinedButton = ButtonTheme{AppTextStyle::workSans20pxSemibold().withColor(c.primary()), {}, c.primary(), 10,
                                   c.primary(), 1.5, QMargins(0, 18, 0, 18)};
    t.bottomNavigation = BottomNavigationTheme{c.white(), c.primary(), c.gray700(),
                                               AppTextStyle::workSans12pxRegular().withColor(c.primary()),
                                               AppTextStyle::workSans12pxRegular().withColor(c.gray700())};
    t.bottomSheetBackground = c.white();
    QColor overlay = c.primary();
    // 0x66 is 102 of 255, a 40% primary overlay.
    overlay.setAlpha(0x66);
    t.slider = SliderTheme{4, c.primary(), c.gray300(), c.primary(), overlay, 12, 6};
    t.floatingActionBackground = c.primary();
    t.floatingActionForeground = c.white();
    t.palette = paletteFor(c);
    t.styleSheet = styleSheetFor(c);
    return t;
}

void AppTheme::apply(QApplication &app) {
    AppFonts::load();
    AppThemeData *&theme = installed();
    // Created once and never freed; later apply() calls reuse it instead of rebuilding it.
    if (!theme) theme = new AppThemeData(lightTheme());  // lives for the run
    // The style is replaced only when it isn't already an AppStyle, so repeated apply() calls
    // don't install it again.
    if (qobject_cast<AppStyle *>(QApplication::style()) == nullptr) QApplication::setStyle(new AppStyle);
    app.setPalette(theme->palette);
    app.setFont(AppTextStyle::workSans14pxRegular().font());
    app.setStyleSheet(theme->styleSheet);
    Accessibility::install();
}

const AppThemeData &AppTheme::current() {
    if (AppThemeData *theme = installed()) return *theme;
    // Before apply() this separate static is returned; it has the same content as the theme
    // apply() later installs but is a different object.
    static const AppThemeData fallback = lightTheme();
    return fallback;
}

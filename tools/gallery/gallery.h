#pragma once

#include <functional>
#include <vector>

#include <QSize>
#include <QString>

#include "state/container.h"

class QWidget;

namespace gallery {

// A phone-sized page: the screens fill the window they are shown in.
inline constexpr int kPhonePageHeight = 780;

// The host window's default size, which the app opens in.
inline constexpr int kWindowWidth = 1280;
inline constexpr int kWindowHeight = 720;

// A short and a wide desktop window, for a screen whose layout follows the
// window's size.
inline std::vector<QSize> shortAndWideWindows() { return {QSize(900, 600), QSize(1920, 1000)}; }

// How a page is pictured. A screen fills a window: it is pictured narrow
// (phone-sized) and at the window's default size, so that what goes wrong
// only at desktop width shows. A sheet of widgets is pictured narrow only.
enum class Shape { screen, widgets };

// One picture of the gallery. `build` makes the page's widget for a language
// ("en" or "ar"); the gallery gives it the size, the direction and the theme.
struct Page {
    QString name;
    std::function<QWidget *(state::Container &, const QString &languageCode)> build;
    Shape shape = Shape::screen;
    // More window sizes a screen is pictured at, beside the default one:
    // for a layout that changes with the window.
    std::vector<QSize> moreWindowSizes = {};
    // For a page that waits on more than its pictures (a document it
    // fetches): true once what it shows is final. Waited for on the event
    // loop, not on the clock.
    std::function<bool(QWidget *)> settled = {};
};

// Every registered page, in name order.
std::vector<Page> pages();

// A page file registers itself with one of these at namespace scope:
//   static const gallery::Registrar registrar{{"buttons", &buildButtons}};
struct Registrar {
    explicit Registrar(Page page);
};

} // namespace gallery

#pragma once

#include <functional>
#include <vector>

#include <QString>

#include "state/container.h"

class QWidget;

namespace gallery {

// A phone-sized page: the screens fill the window they are shown in.
inline constexpr int kPhonePageHeight = 780;

// One picture of the gallery. `build` makes the page's widget for a language
// ("en" or "ar"); the gallery gives it the width, the direction and the theme.
struct Page {
    QString name;
    std::function<QWidget *(state::Container &, const QString &languageCode)> build;
};

// Every registered page, in name order.
std::vector<Page> pages();

// A page file registers itself with one of these at namespace scope:
//   static const gallery::Registrar registrar{{"buttons", &buildButtons}};
struct Registrar {
    explicit Registrar(Page page);
};

} // namespace gallery

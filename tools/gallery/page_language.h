#pragma once

#include <QString>

#include "state/providers.h"

namespace gallery {

// The page's language as the stored choice, as the app reads it: what
// follows the language (prices, the requests' language) follows the page.
state::Override pageLanguage(const QString &code);

// The language of the default locale, which the gallery sets for each page
// as the app sets it for its language.
QString defaultLanguage();

} // namespace gallery

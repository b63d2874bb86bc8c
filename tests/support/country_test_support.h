#pragma once

#include <stdexcept>

#include <QString>

#include "features/auth/models/country.h"

// The country of the phone table with this ISO code; a test naming one that
// is not there is itself wrong.
inline const Country &countryWithCode(const QString &code) {
    for (const Country &country : countries())
        if (country.code == code) return country;
    throw std::logic_error("no such country");
}

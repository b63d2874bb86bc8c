#pragma once

#include <QString>

namespace state {
class Container;
}

// How a payment result screen leads back: the course's details load anew
// (with the new enrolment or payment state), above the main screen alone.
void backToCourse(state::Container &container, const QString &courseSlug);

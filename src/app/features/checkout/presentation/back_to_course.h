#pragma once

#include <any>

#include <QString>

namespace state {
class Container;
}

// Shows a payment result screen (route `name` with its `arguments`) alone,
// as the only way on from an order of the course `courseSlug`; the main
// screen and that course's details, when they are the pages the order was
// made from, stay hidden under it for backToCourse.
void goToPaymentResult(state::Container &container, const QString &name, std::any arguments,
                       const QString &courseSlug);

// How a payment result screen leads back: the main screen with the course's
// details above it, which load anew (with the new enrolment or payment
// state). The pages kept under the result show again; only without them are
// the main screen and the details built.
void backToCourse(state::Container &container, const QString &courseSlug);

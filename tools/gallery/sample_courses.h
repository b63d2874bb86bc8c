#pragma once

#include <QString>

#include "state/container.h"

namespace gallery {

// The course repository of the gallery: a few sample courses in the page's
// language, answered at once; the course "missing" is not found. Replaces
// coursesRepositoryProvider.
state::Override sampleCourses(const QString &languageCode);

} // namespace gallery

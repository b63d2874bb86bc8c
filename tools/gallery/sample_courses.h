#pragma once

#include <QString>
#include <QtGlobal>

#include "state/container.h"

namespace gallery {

// A category no sample course is in: a search filtered by it finds nothing.
inline constexpr qint64 kCategoryWithoutCourses = 999;

// The course repository of the gallery: a few sample courses in the page's
// language, answered at once; the course "missing" is not found, and a
// search in kCategoryWithoutCourses finds none. Replaces
// coursesRepositoryProvider.
state::Override sampleCourses(const QString &languageCode);

} // namespace gallery

#pragma once

#include <memory>

#include "core/api/pagination/paginated_list.h"
#include "features/courses/models/course.h"
#include "state/providers.h"

// The first page of "/api/v1/courses", loaded again when the language
// changes (the backend answers in it). Auto-disposed.
extern const state::FutureProvider<PaginatedList<std::shared_ptr<const Course>>> exploreCoursesProvider;

#include "features/categories/presentation/open_category_courses.h"

#include "core/routes/app_router.h"
#include "features/categories/models/category.h"
#include "features/courses/models/category_courses_args.h"
#include "state/container.h"

void openCategoryCourses(state::Container &container, const Category &category)
{
    CategoryCoursesArgs args;
    args.title = category.name;
    args.categoryId = category.id;
    // The task completes when the list is popped; nothing waits for it.
    (void)container.read(appRouterProvider)->push(QStringLiteral("/category_courses"), args);
}

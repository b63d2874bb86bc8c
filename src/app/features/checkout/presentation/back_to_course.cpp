#include "features/checkout/presentation/back_to_course.h"

#include "core/routes/app_router.h"
#include "features/courses/presentation/details/course_details_notifier.h"
#include "state/container.h"

void backToCourse(state::Container &container, const QString &courseSlug)
{
    container.invalidate(courseDetailsNotifierProvider(courseSlug));
    // Held here: going replaces the screen that called us.
    std::shared_ptr<AppRouter> router = container.read(appRouterProvider);
    router->go(QStringLiteral("/main"));
    (void)router->push(QStringLiteral("/course_details"), courseSlug);
}

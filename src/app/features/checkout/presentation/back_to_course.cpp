/*
 * Opens a payment result screen with the main screen and that course's details kept under it, and
 * later leads back to the course, reusing those kept pages when the router still has them.
 */
#include "features/checkout/presentation/back_to_course.h"

#include "core/routes/app_router.h"
#include "features/courses/presentation/details/course_details_notifier.h"
#include "state/container.h"

void goToPaymentResult(state::Container &container, const QString &name, std::any arguments,
                       const QString &courseSlug)
{
    std::vector<AppRouter::KeptPage> kept{
        {QStringLiteral("/main"), {}},
        {QStringLiteral("/course_details"),
         [courseSlug](const std::any &argument) {
             // A kept details page counts only when its argument is a text equal to this course's
             // slug.
             const auto *slug = std::any_cast<QString>(&argument);
             return slug != nullptr && *slug == courseSlug;
         }},
    };
    container.read(appRouterProvider)->goKeeping(name, std::move(arguments), std::move(kept));
}

void backToCourse(state::Container &container, const QString &courseSlug)
{
    // Invalidated first, so the details load anew whether they are kept or rebuilt.
    container.invalidate(courseDetailsNotifierProvider(courseSlug));
    // Held here: going replaces the screen that called us.
    std::shared_ptr<AppRouter> router = container.read(appRouterProvider);
    if (router->returnToKept())
        return;
    router->go(QStringLiteral("/main"));
    (void)router->push(QStringLiteral("/course_details"), courseSlug);
}

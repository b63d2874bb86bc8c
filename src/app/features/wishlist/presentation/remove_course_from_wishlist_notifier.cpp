/*
 * Removes a course from the favourites by toggling its mark, then reloads the favourites list.
 */
#include "features/wishlist/presentation/remove_course_from_wishlist_notifier.h"

#include "features/courses/data/courses_repository.h"
#include "features/wishlist/presentation/wishlist_notifier.h"

const state::NotifierProvider<RemoveCourseFromWishlistNotifier> removeCourseFromWishlistNotifierProvider;

namespace {
// The answer's course is not looked at: the list reloads instead.
QCoro::Task<void> toggleMarkOnly(std::shared_ptr<CoursesRepository> repository, ToggleFavoriteParams params)
{
    (void)co_await repository->toggleFavorite(std::move(params));
}
} // namespace

QCoro::Task<void> RemoveCourseFromWishlistNotifier::removeCourseFromWishlist(QString slug)
{
    // Watchers see loading until the toggle ends.
    setState(Value::loading());
    const auto alive = lifetime();
    Value result = Value::loading();
    // The catch also covers throws made while the request is being set up, before guardVoid
    // receives it.
    try {
        ToggleFavoriteParams params{std::move(slug)};
        auto request = toggleMarkOnly(ref().read(coursesRepositoryProvider), std::move(params));
        result = co_await state::guardVoid(std::move(request));
    } catch (...) {
        result = Value::error(std::current_exception());
    }
    // If the notifier was disposed during the await, neither its state nor the list is touched.
    if (!alive)
        co_return;
    setState(std::move(result));
    // This runs after the state is set, whether the removal failed or not.
    ref().invalidate(wishlistNotifierProvider);
}

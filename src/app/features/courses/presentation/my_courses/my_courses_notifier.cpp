/*
 * Loads each page the pagination base asks for by passing its number to the courses repository's
 * getMyCourses.
 */
#include "features/courses/presentation/my_courses/my_courses_notifier.h"

#include "features/courses/data/courses_repository.h"

const state::NotifierProvider<MyCoursesNotifier> myCoursesNotifierProvider;

QCoro::Task<MyCoursesNotifier::Page> MyCoursesNotifier::load(int page)
{
    GetMyCoursesParams params{page};
    return ref().read(coursesRepositoryProvider)->getMyCourses(std::move(params));
}

#pragma once

#include <memory>

#include "core/api/pagination/pagination_notifier.h"
#include "features/courses/models/course.h"
#include "state/providers.h"

// The courses the signed-in learner is enrolled in, a page at a time.
class MyCoursesNotifier final : public PaginationNotifier<std::shared_ptr<const Course>> {
protected:
    QCoro::Task<Page> load(int page) override;
};

extern const state::NotifierProvider<MyCoursesNotifier> myCoursesNotifierProvider;

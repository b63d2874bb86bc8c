#pragma once

#include <memory>
#include <optional>

#include <QCoroTask>
#include <QString>

#include "core/api/pagination/pagination_notifier.h"
#include "features/courses/models/course_review.h"
#include "state/async_value.h"
#include "state/notifier.h"
#include "state/providers.h"

// The reviews of one course, ten a page.
class CourseReviewsNotifier final : public PaginationNotifier<std::shared_ptr<const CourseReview>> {
public:
    static constexpr qint64 perPage = 10;

    explicit CourseReviewsNotifier(QString slug) : m_slug(std::move(slug)) {}

protected:
    QCoro::Task<Page> load(int page) override;

private:
    QString m_slug;
};

extern const state::NotifierProviderFamily<QString, CourseReviewsNotifier> courseReviewsNotifierProvider;

// Sends a review: data without a value until the first one, then loading
// and the server's message or the failure. After a success it refreshes
// that course's review list, if one is open.
class AddCourseReviewNotifier final : public state::Notifier<state::AsyncValue<std::optional<QString>>> {
public:
    using Value = state::AsyncValue<std::optional<QString>>;

    Value build() override { return Value::data(std::nullopt); }
    QCoro::Task<> submitReview(QString slug, QString review, double rating);
};

extern const state::NotifierProvider<AddCourseReviewNotifier> addCourseReviewNotifierProvider;

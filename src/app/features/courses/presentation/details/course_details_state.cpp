/*
 * Copies a CourseDetailsState field by field and renders it as text. copyWith starts from a full
 * copy and overwrites only the fields it is given. toString describes each of the five async
 * fields by kind: loading, an error with its exception's message, or data summarised by the
 * fieldText overload for its type.
 */
#include "features/courses/presentation/details/course_details_state.h"

#include <exception>

#include <QStringList>

namespace {

// Rethrows to reach the exception's text: what() for a std::exception, "?" for anything else.
QString failureText(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("?");
    }
}

// A course is shown by its slug only; a null course is shown as "null".
QString fieldText(const std::shared_ptr<const Course> &course)
{
    return course ? QStringLiteral("Course(slug: %1)").arg(course->slug) : QStringLiteral("null");
}

// Each section is shown by its id and lecture count, for example "[CourseSection(id: 3, lectures:
// 5), CourseSection(id: 4, lectures: 2)]"; an empty tree gives "[]".
QString fieldText(const QList<std::shared_ptr<const CourseSection>> &sections)
{
    QStringList parts;
    for (const auto &section : sections)
        parts.append(QStringLiteral("CourseSection(id: %1, lectures: %2)").arg(section->id).arg(section->lectures.size()));
    return QLatin1Char('[') + parts.join(QStringLiteral(", ")) + QLatin1Char(']');
}

// For example, "PaginatedList(reviews: 2, page: 1 of 4, total: 8)" for the first two of eight
// reviews.
QString fieldText(const PaginatedList<std::shared_ptr<const CourseReview>> &page)
{
    return QStringLiteral("PaginatedList(reviews: %1, page: %2 of %3, total: %4)")
        .arg(page.size())
        .arg(page.meta().currentPage)
        .arg(page.meta().lastPage)
        .arg(page.meta().total);
}

QString fieldText(const std::shared_ptr<const ToggleLectureCompletionResponse> &response)
{
    return response ? QStringLiteral("ToggleLectureCompletionResponse") : QStringLiteral("null");
}

template <class T>
QString asyncText(const state::AsyncValue<T> &value)
{
    if (value.isLoading())
        return QStringLiteral("AsyncLoading()");
    if (value.hasError())
        return QStringLiteral("AsyncError(error: %1)").arg(failureText(value.error()));
    // Neither loading nor error, so the value is data and its content is summarised.
    return QStringLiteral("AsyncData(value: %1)").arg(fieldText(*value.valueOrNull()));
}

} // namespace

CourseDetailsState CourseDetailsState::copyWith(std::optional<CourseValue> newCourse,
                                                std::optional<SectionsValue> newSections,
                                                std::optional<ReviewsValue> newReviews,
                                                std::optional<CourseValue> newToggleFavorite,
                                                std::optional<CompletionValue> newToggleLectureCompletion) const
{
    // Starts from a full copy, so every field not given keeps its value.
    CourseDetailsState next = *this;
    if (newCourse)
        next.course = std::move(*newCourse);
    if (newSections)
        next.sections = std::move(*newSections);
    if (newReviews)
        next.reviews = std::move(*newReviews);
    if (newToggleFavorite)
        next.toggleFavorite = std::move(*newToggleFavorite);
    if (newToggleLectureCompletion)
        next.toggleLectureCompletion = std::move(*newToggleLectureCompletion);
    return next;
}

QString CourseDetailsState::toString() const
{
    return QStringLiteral("CourseDetailsState(course: %1, sections: %2, reviews: %3, toggleFavorite: %4, "
                          "toggleLectureCompletion: %5)")
        .arg(asyncText(course), asyncText(sections), asyncText(reviews), asyncText(toggleFavorite),
             asyncText(toggleLectureCompletion));
}

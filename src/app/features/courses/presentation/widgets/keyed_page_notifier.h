#pragma once

#include <utility>

#include <QCoroTask>

#include "core/api/pagination/pagination_notifier.h"
#include "features/courses/data/courses_repository.h"

// A paged list of one course thing (a course's reviews or questions, a
// question's replies), ten a page: `Load` of the courses repository, given
// {key, page, perPage}. The repository is read at each call.
template <class T, class Key, class Params, QCoro::Task<PaginatedList<T>> (CoursesRepository::*Load)(Params)>
class KeyedPageNotifier : public PaginationNotifier<T> {
public:
    static constexpr qint64 perPage = 10;

    explicit KeyedPageNotifier(Key key) : m_key(std::move(key)) {}

protected:
    QCoro::Task<typename PaginationNotifier<T>::Page> load(int page) override
    {
        Params params{m_key, page, perPage};
        return (this->ref().read(coursesRepositoryProvider).get()->*Load)(std::move(params));
    }

private:
    Key m_key;
};

#pragma once

#include <memory>

#include <QString>

#include "core/api/pagination/paginated_list.h"
#include "core/widgets/screen_frame.h"
#include "features/courses/models/course.h"
#include "state/subscription.h"

namespace state {
class Container;
}
template <class T> class AsyncStateWidget;
class QAbstractButton;
class QLabel;

// The Explore tab, until the server-driven sections exist: the courses of
// the first page of the course list by name; a row opens the course's
// details. Loading, and a failure with its retry, fill the tab.
class HomeScreen final : public ScreenFrame {
    Q_OBJECT

public:
    using Page = PaginatedList<std::shared_ptr<const Course>>;

    explicit HomeScreen(state::Container &container, QWidget *parent = nullptr);
    ~HomeScreen() override;

    AsyncStateWidget<Page> *coursesView() const { return m_courses; }
    // The rows shown, in the page's order; empty while none are.
    QList<QAbstractButton *> rows() const;

protected:
    void changeEvent(QEvent *event) override;

private:
    QWidget *buildRows(const Page &page);
    void open(const QString &slug);

    state::Container &m_container;
    QLabel *m_title;
    AsyncStateWidget<Page> *m_courses;
    state::Subscription m_page;
};

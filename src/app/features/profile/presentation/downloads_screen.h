#pragma once

#include <QList>

#include "core/widgets/screen_frame.h"
#include "features/profile/models/downloaded_course.h"
#include "state/subscription.h"

namespace state {
class Container;
}
class DownloadPressArea;
class EmptyStateView;
class QLabel;

// The downloaded courses, a two-column grid in list order, drawn again
// whenever the downloads list changes. A click opens the course's lessons;
// a long press asks to delete the whole course.
class DownloadsScreen final : public ScreenFrame {
    Q_OBJECT

public:
    explicit DownloadsScreen(state::Container &container, QWidget *parent = nullptr);
    ~DownloadsScreen() override;

    // Shown for an empty list, in the middle of the screen.
    EmptyStateView *emptyView() const { return m_empty; }
    QWidget *grid() const { return m_grid; }
    // The cells, in list order.
    QList<DownloadPressArea *> cells() const { return m_cells; }

protected:
    void changeEvent(QEvent *event) override;

private:
    void apply(const QList<DownloadedCourse> &courses);
    DownloadPressArea *buildCell(const DownloadedCourse &course);
    void retranslate();

    state::Container &m_container;
    QLabel *m_title;
    EmptyStateView *m_empty;
    QWidget *m_grid;
    QList<DownloadPressArea *> m_cells;
    QList<DownloadedCourse> m_courses;
    state::Subscription m_list;
};

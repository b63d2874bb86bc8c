#pragma once

#include "core/widgets/screen_frame.h"

namespace state {
class Container;
}
class MyCoursesListView;
class QLabel;

// The My Courses tab: the title bar, without a back arrow, over the
// learner's courses.
class MyCoursesScreen final : public ScreenFrame {
    Q_OBJECT

public:
    explicit MyCoursesScreen(state::Container &container, QWidget *parent = nullptr);

    MyCoursesListView *listView() const { return m_listView; }

protected:
    void changeEvent(QEvent *event) override;

private:
    void retranslate();

    QLabel *m_title;
    MyCoursesListView *m_listView;
};

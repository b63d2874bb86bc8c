#pragma once

#include "core/widgets/empty_state_view.h"

// What My Courses shows before the learner has enrolled anywhere.
class EmptyMyCoursesView final : public EmptyStateView {
    Q_OBJECT

public:
    explicit EmptyMyCoursesView(QWidget *parent = nullptr);
};

#pragma once

#include "core/widgets/screen_frame.h"
#include "features/universities/models/colleges_screen_args.h"

namespace state {
class Container;
}
class PaginatedListWidgetBase;

// The colleges of a university, paged, under its name; a row opens the
// college's stages. Kept for the run: coming back shows them at once.
class CollegesScreen : public ScreenFrame {
    Q_OBJECT

public:
    CollegesScreen(state::Container &container, const CollegesScreenArgs &args, QWidget *parent = nullptr);

    const CollegesScreenArgs &args() const { return m_args; }
    PaginatedListWidgetBase *list() const { return m_list; }

private:
    CollegesScreenArgs m_args;
    PaginatedListWidgetBase *m_list;
};

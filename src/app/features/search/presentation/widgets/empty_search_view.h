#pragma once

#include "core/widgets/empty_state_view.h"

// What an empty first page of the search shows, whatever the text: a
// picture, "No results found" and a hint to search for another course.
class EmptySearchView final : public EmptyStateView {
    Q_OBJECT

public:
    explicit EmptySearchView(QWidget *parent = nullptr);
};

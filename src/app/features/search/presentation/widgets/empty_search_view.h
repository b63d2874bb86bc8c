#pragma once

#include <functional>

#include "core/widgets/empty_state_view.h"

class AppOutlinedButton;

// What an empty first page of the search shows, whatever the text: a
// picture, "No results found" and a hint to search for another course.
// Under a filter it says that the filter is in force and offers to clear it.
class EmptySearchView final : public EmptyStateView {
    Q_OBJECT

public:
    explicit EmptySearchView(QWidget *parent = nullptr);
    // Under a filter: `onClear` clears it.
    explicit EmptySearchView(std::function<void()> onClear, QWidget *parent = nullptr);

    // Null without a filter.
    AppOutlinedButton *clearButton() const { return m_clear; }

protected:
    void changeEvent(QEvent *event) override;

private:
    AppOutlinedButton *m_clear = nullptr;
};

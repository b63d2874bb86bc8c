#pragma once

#include <functional>
#include <memory>

#include <QWidget>

#include "state/clock.h"

class QLineEdit;
class QToolButton;

// The search row pinned above the results: the field with its search icon,
// then the filter icon, marked with a dot at its top end corner while a
// filter is in force. The text is handed on 500 ms after its last change
// (one pending timer, cancelled by the next change and with the bar), on the
// injected clock.
class SearchFilterBar final : public QWidget {
    Q_OBJECT

public:
    static constexpr auto debounce = std::chrono::milliseconds(500);

    SearchFilterBar(std::shared_ptr<state::Clock> clock, std::function<void(const QString &)> onSearch,
                    std::function<void()> onFilter, QWidget *parent = nullptr);

    QLineEdit *field() const { return m_field; }
    QToolButton *filterButton() const { return m_filter; }
    // The dot on the filter icon; shown only while a filter is in force.
    QWidget *filterMark() const { return m_mark; }
    void setFilterActive(bool active);

protected:
    void changeEvent(QEvent *event) override;

private:
    void retranslate();
    void placeMark();

    std::shared_ptr<state::Clock> m_clock;
    std::function<void(const QString &)> m_onSearch;
    state::ClockTimer m_debounce;
    QLineEdit *m_field = nullptr;
    QToolButton *m_filter;
    QWidget *m_mark;
};

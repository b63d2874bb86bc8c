#pragma once

#include <functional>

#include <QWidget>

#include "state/async_value.h"

class QStackedLayout;

// The footer's form when the next page failed: a "Reload" text button that
// asks for that page again, inset 24 left and right and 16 above and below.
class PaginationErrorWidget : public QWidget {
    Q_OBJECT

public:
    explicit PaginationErrorWidget(std::function<void()> onRetry, QWidget *parent = nullptr);
};

// The footer of a paged list, following the outcome of its latest page
// request: a spinner while it loads, "Reload" when it failed, else a 16-high
// gap.
class AsyncPaginatedWidget : public QWidget {
    Q_OBJECT

public:
    enum class Form { idle, loading, failed };

    explicit AsyncPaginatedWidget(std::function<void()> onRetry, QWidget *parent = nullptr);

    template <class V> void setValue(const state::AsyncValue<V> &value) {
        setForm(value.isLoading() ? Form::loading : value.hasError() ? Form::failed : Form::idle);
    }
    void setForm(Form form);
    Form form() const { return m_form; }

private:
    Form m_form = Form::idle;
    QStackedLayout *m_stack;
};

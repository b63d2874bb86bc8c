/*
 * Shows one of three stacked pages for a paged list's footer: a 16-high gap, a loading widget, or
 * a button that calls onRetry. Each Form value is the stack index of its page. setForm switches
 * the page and fixes the widget's height to the page's size hint, or to 16 when idle. The empty
 * pages get an Ignored vertical policy so their size does not count.
 */
#include "core/api/pagination/widgets/async_paginated_widget.h"

#include <QHBoxLayout>
#include <QStackedLayout>

#include "core/api/pagination/widgets/pagination_loading_widget.h"
#include "core/widgets/app_buttons.h"

PaginationErrorWidget::PaginationErrorWidget(std::function<void()> onRetry, QWidget *parent) : QWidget(parent) {
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(24, 16, 24, 16);
    // A fixed English text, whatever the language.
    layout->addWidget(new AppTextButton(QStringLiteral("Reload"), std::move(onRetry)), 0, Qt::AlignCenter);
}

AsyncPaginatedWidget::AsyncPaginatedWidget(std::function<void()> onRetry, QWidget *parent)
    : QWidget(parent), m_stack(new QStackedLayout(this)) {
    auto *gap = new QWidget(this);
    gap->setFixedHeight(16);
    // Pages go in the order of Form's values (idle 0, loading 1, failed 2), because setForm uses
    // the value itself as the index.
    m_stack->addWidget(gap);
    m_stack->addWidget(new PaginationLoadingWidget(this));
    m_stack->addWidget(new PaginationErrorWidget(std::move(onRetry), this));
    setForm(Form::idle);
}

void AsyncPaginatedWidget::setForm(Form form) {
    m_form = form;
    m_stack->setCurrentIndex(static_cast<int>(form));
    // Only the page shown decides the height.
    for (int i = 0; i < m_stack->count(); ++i)
        m_stack->widget(i)->setSizePolicy(QSizePolicy::Preferred,
                                          i == m_stack->currentIndex() ? QSizePolicy::Preferred : QSizePolicy::Ignored);
    // A fixed height sets minimum and maximum alike, so LazyItemView::footerHeight, which clamps
    // the size hint to them, reads exactly this height.
    setFixedHeight(form == Form::idle ? 16 : m_stack->currentWidget()->sizeHint().height());
    updateGeometry();
}

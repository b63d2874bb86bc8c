/*
 * Lays out the loading row at the foot of a list; the layout and the spinner are both parented to
 * this widget.
 */
#include "core/api/pagination/widgets/pagination_loading_widget.h"

#include <QVBoxLayout>

#include "core/api/widgets/loading_widget.h"

PaginationLoadingWidget::PaginationLoadingWidget(QWidget *parent) : QWidget(parent) {
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 16, 0, 16);
    layout->addWidget(new LoadingWidget(this), 0, Qt::AlignCenter);
}

/*
 * Builds the loading view's spinner at its fixed size, cycle and brand colour, centred in a column
 * without margins.
 */
#include "core/api/widgets/loading_widget.h"

#include <QVBoxLayout>

#include "core/design_system/app_theme.h"
#include "core/widgets/spinners.h"

LoadingWidget::LoadingWidget(QWidget *parent)
    : QWidget(parent), m_spinner(new FadingCircleSpinner(kSize, AppTheme::primary(), kCycleMs)) {
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_spinner, 0, Qt::AlignCenter);
}

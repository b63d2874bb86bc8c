#include "features/global_config/presentation/maintenance_mode_wrapper.h"

#include <QVBoxLayout>

MaintenanceModeWrapper::MaintenanceModeWrapper(state::Container &, QWidget *child, QWidget *parent)
    : QWidget(parent), m_child(child) {
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(child);
}

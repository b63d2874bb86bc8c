#include "features/global_config/presentation/network_connectivity_wrapper.h"

#include <QVBoxLayout>

NetworkConnectivityWrapper::NetworkConnectivityWrapper(state::Container &, QWidget *child, QWidget *parent)
    : QWidget(parent), m_child(child) {
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(child);
}

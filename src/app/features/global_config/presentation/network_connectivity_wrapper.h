#pragma once

#include <QWidget>

namespace state {
class Container;
}

// The layer between the maintenance wrapper and the navigator: the offline
// overlay will cover every page from here. For now it only holds its child.
class NetworkConnectivityWrapper : public QWidget {
    Q_OBJECT

public:
    NetworkConnectivityWrapper(state::Container &container, QWidget *child, QWidget *parent = nullptr);

    QWidget *child() const { return m_child; }

private:
    QWidget *m_child;
};

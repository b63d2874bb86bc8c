#pragma once

#include <QWidget>

namespace state {
class Container;
}

// The outer layer around the navigator: the maintenance screen will cover the
// whole app from here. For now it only holds its child.
class MaintenanceModeWrapper : public QWidget {
    Q_OBJECT

public:
    MaintenanceModeWrapper(state::Container &container, QWidget *child, QWidget *parent = nullptr);

    QWidget *child() const { return m_child; }

private:
    QWidget *m_child;
};

#pragma once

#include <QWidget>

namespace state {
class Container;
}

// Shown for a navigation to an unknown route or with an unfitting argument.
class RouteErrorScreen : public QWidget {
    Q_OBJECT

public:
    RouteErrorScreen(state::Container &container, const QString &requested, QWidget *parent = nullptr);

    QString requested() const { return m_requested; }

private:
    QString m_requested;
};

#pragma once

#include <QWidget>

// The application's root widget, made once per run by the entry point and
// embedded by the host. Empty for now; the routed application grows in it.
class Norvelanta : public QWidget {
    Q_OBJECT

public:
    explicit Norvelanta(QWidget *parent = nullptr);
};

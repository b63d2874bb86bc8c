#pragma once

#include <QWidget>

// What covers the app while the backend is under maintenance: a picture, a
// title and a line of text; nothing to press.
class MaintenanceModeScreen : public QWidget {
    Q_OBJECT

public:
    explicit MaintenanceModeScreen(QWidget *parent = nullptr);
};

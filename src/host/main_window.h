#pragma once

#include <memory>

#include <QWidget>

namespace host {

// The one top-level window: 1280 by 720 logical pixels at (10, 10), titled
// "Norvelanta", with the application's root widget filling it.
class MainWindow : public QWidget {
    Q_OBJECT

public:
    explicit MainWindow(std::unique_ptr<QWidget> root);
};

} // namespace host

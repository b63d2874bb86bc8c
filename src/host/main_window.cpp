#include "host/main_window.h"

#include <QVBoxLayout>

namespace host {

MainWindow::MainWindow(std::unique_ptr<QWidget> root) {
    setWindowTitle(QStringLiteral("Norvelanta"));
    // The size is the client area's; the origin is the frame's, as move()
    // places it.
    resize(1280, 720);
    move(10, 10);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(root.release());
}

} // namespace host

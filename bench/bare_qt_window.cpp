// The yardstick of the cold-start benchmark: the least a Qt Widgets program
// does to show a window of the host's size, with the same first-frame marker.
#include <QApplication>
#include <QWidget>

#include "host/first_frame_marker.h"

int main(int argc, char **argv) {
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Bare"));
    window.resize(1280, 720);
    window.move(10, 10);
    host::reportFirstFrame(&window);
    window.show();
    return application.exec();
}

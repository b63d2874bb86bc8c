#include "main/app_entry.h"

#include <QApplication>

#include "main/norvelanta.h"

QWidget *norvelanta_app_main(int argc, const char *const *argv) {
    // The arguments carry the launch link; the deep-link handler that reads
    // them is not built yet.
    Q_UNUSED(argc);
    Q_UNUSED(argv);

    // Widgets need a QApplication; without one Qt would abort the process.
    if (qobject_cast<QApplication *>(QCoreApplication::instance()) == nullptr)
        return nullptr;
    try {
        return new Norvelanta();
    } catch (...) {
        return nullptr;
    }
}

#include "main/app_entry.h"

#include <utility>

#include <QApplication>

#include "core/design_system/app_theme.h"
#include "features/global_config/data/connectivity_source.h"
#include "main/norvelanta.h"

// The host wants the root widget back at once, but the start-up steps are
// asynchronous (the toast service, the stored session). So the root is
// returned blank and runs the entry sequence itself; once that is done it
// builds the routed app, which starts at "/splash". The root owns the run's
// state container.
QWidget *norvelanta_app_main(int argc, const char *const *argv) {
    // The launch arguments reach the deep-link handler.
    EntryOptions options;
    for (int i = 0; i < argc; ++i) options.arguments.append(QString::fromUtf8(argv[i]));

    // Widgets need a QApplication; without one Qt would abort the process.
    auto *app = qobject_cast<QApplication *>(QCoreApplication::instance());
    if (app == nullptr) return nullptr;
    try {
        // Ready for the first screen's connectivity check by then.
        NetworkInformationConnectivity::loadBackendsAhead();
        // The light theme: fonts, palette and the one style sheet.
        AppTheme::apply(*app);
        auto *root = new Norvelanta();
        root->start(std::move(options));
        return root;
    } catch (...) {
        return nullptr;
    }
}

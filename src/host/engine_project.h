#pragma once

#include <QString>
#include <QStringList>

namespace host {

// What the host runs: the application image, the assets it reads and the
// arguments its entry point receives.
struct EngineProject {
    QString imagePath;
    QString assetsPath;
    QStringList arguments;
    // Where the window's size and place are kept between runs; empty: they
    // are not (the window opens at its default place).
    QString windowPlacementPath;

    // The project of a "data" folder: data/libapp.so and data/assets.
    static EngineProject fromDataDir(const QString &dataDir, QStringList arguments);
};

// The command-line arguments after the program name, read before QApplication
// can take its own options out of argv. They are UTF-8; one that is not
// becomes "".
QStringList argumentsAfterProgramName(int argc, const char *const *argv);

} // namespace host

#include "host/engine_project.h"

#include <utility>

#include <QDir>

namespace host {

EngineProject EngineProject::fromDataDir(const QString &dataDir, QStringList arguments) {
    const QDir dir(dataDir);
    return EngineProject{
        .imagePath = dir.filePath(QStringLiteral("libapp.so")),
        .assetsPath = dir.filePath(QStringLiteral("assets")),
        .arguments = std::move(arguments),
    };
}

QStringList argumentsAfterProgramName(int argc, const char *const *argv) {
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}

} // namespace host

#include "host/engine_project.h"

#include <utility>

#include <QDir>
#include <QStringDecoder>

namespace host {

EngineProject EngineProject::fromDataDir(const QString &dataDir, QStringList arguments) {
    const QDir dir(dataDir);
    return EngineProject{
        .imagePath = dir.filePath(QStringLiteral("libapp.so")),
        .assetsPath = dir.filePath(QStringLiteral("assets")),
        .arguments = std::move(arguments),
        .windowPlacementPath = {},
    };
}

QStringList argumentsAfterProgramName(int argc, const char *const *argv) {
    QStringList arguments;
    for (int i = 1; i < argc; ++i) {
        // An argument that is not UTF-8 cannot be handed on as it is, nor
        // with its bad bytes replaced: it goes as "" in its place.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        QString argument = utf8(QByteArrayView(argv[i]));
        arguments.append(utf8.hasError() ? QString() : std::move(argument));
    }
    return arguments;
}

} // namespace host

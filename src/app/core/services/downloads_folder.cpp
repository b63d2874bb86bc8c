#include "core/services/downloads_folder.h"

#include <QStandardPaths>

const state::Provider<QString> downloadsFolderProvider(
    [](state::Ref) {
        return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/downloads");
    },
    state::Disposal::KeepAlive);

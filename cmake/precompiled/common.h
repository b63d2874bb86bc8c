// Precompiled for the libraries, tools and tests: the standard library, the
// JSON library and, where the target links them, Qt Core and Network, QCoro
// and the state layer. Each target compiles its own copy, so the checks
// below follow that target's include paths. Only headers that change with a
// toolchain upgrade (and the small, settled state layer) belong here.
#pragma once

#include <algorithm>
#include <any>
#include <chrono>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#if __has_include(<QObject>)
#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#endif

#if __has_include(<QNetworkAccessManager>)
#include <QNetworkAccessManager>
#include <QNetworkReply>
#endif

#if __has_include(<QCoroTask>) && __has_include("state/state.h")
#include <QCoroTask>

#include "state/state.h"
#endif

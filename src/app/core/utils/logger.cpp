/*
 * Sends messages at critical or info level to the "norvelanta" category in debug builds; with
 * NDEBUG both functions are empty.
 */
#include "core/utils/logger.h"

#ifndef NDEBUG

#include <QLoggingCategory>

namespace {
// Info is the lowest level enabled by default, so debug messages of this category are off.
Q_LOGGING_CATEGORY(lcNorvelanta, "norvelanta", QtInfoMsg)
}

void Logger::e(const QString &message)
{
    qCCritical(lcNorvelanta).noquote() << message;
}

void Logger::i(const QString &message)
{
    qCInfo(lcNorvelanta).noquote() << message;
}

#else

void Logger::e(const QString &) {}

void Logger::i(const QString &) {}

#endif

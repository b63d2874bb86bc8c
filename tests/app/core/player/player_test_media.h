#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QSize>
#include <QString>
#include <QStringList>

// Short videos made by ffmpeg from its generated sources at test time.
namespace player_test {

// Writes `path` from an ffmpeg filter graph of `seconds` (video only, or
// with a tone); false (with the reason recorded) when ffmpeg fails.
inline bool makeVideo(const QString &path, const QString &videoGraph, double seconds, bool withAudio = true) {
    QStringList arguments{
        QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"), QStringLiteral("error"), QStringLiteral("-y"),
        QStringLiteral("-f"),           QStringLiteral("lavfi"),     QStringLiteral("-i"),    videoGraph};
    if (withAudio)
        arguments << QStringLiteral("-f") << QStringLiteral("lavfi") << QStringLiteral("-i")
                  << QStringLiteral("sine=frequency=440:sample_rate=44100");
    arguments << QStringLiteral("-t") << QString::number(seconds) << QStringLiteral("-c:v") << QStringLiteral("libx264")
              << QStringLiteral("-pix_fmt") << QStringLiteral("yuv420p") << QStringLiteral("-g") << QStringLiteral("5");
    if (withAudio) arguments << QStringLiteral("-c:a") << QStringLiteral("aac");
    // The index first, so that a reader over HTTP never has to jump.
    arguments << QStringLiteral("-movflags") << QStringLiteral("+faststart") << path;
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"), arguments);
    if (!ffmpeg.waitForFinished(60000) || ffmpeg.exitStatus() != QProcess::NormalExit || ffmpeg.exitCode() != 0) {
        ADD_FAILURE() << "ffmpeg could not make " << path.toStdString() << ": "
                      << ffmpeg.readAllStandardError().toStdString();
        return false;
    }
    return true;
}

// A moving test picture of `size`.
inline QString testPicture(QSize size) {
    return QStringLiteral("testsrc=size=%1x%2:rate=25").arg(size.width()).arg(size.height());
}

inline QByteArray readAll(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace player_test

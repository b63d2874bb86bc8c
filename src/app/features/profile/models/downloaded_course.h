#pragma once

#include <optional>
#include <utility>

#include <QDateTime>
#include <QList>
#include <QString>

// One downloaded lesson file of the downloads list.
struct DownloadedLesson {
    qint64 lectureId = 0;
    QString title;
    QString type;  // "video" or "attachment"
    QString remoteUrl;
    QString localPath;  // the stored, encrypted file
    std::optional<QString> duration;
    QString sectionTitle;
    QDateTime downloadedAt;  // local time

    bool operator==(const DownloadedLesson &) const = default;
};

// One course of the downloads list, its lessons in the order they were
// added.
struct DownloadedCourse {
    QString courseSlug;
    QString courseName;
    QString coverImage;
    QList<DownloadedLesson> lessons;

    // Compact JSON, keys in field order, "downloadedAt" in local time without
    // a zone ("2026-01-01T12:00:00.000").
    static QString encodeList(const QList<DownloadedCourse> &courses);
    // Every key required with its type; anything else throws JsonReadError.
    static QList<DownloadedCourse> decodeList(const QString &text);

    // Section title -> its lessons, sections in the order their title first
    // occurs, lessons in list order.
    QList<std::pair<QString, QList<DownloadedLesson>>> lessonsBySection() const;

    bool hasLecture(qint64 lectureId) const;

    bool operator==(const DownloadedCourse &) const = default;
};

#pragma once

#include <memory>
#include <optional>

#include <QList>
#include <QString>

#include "features/courses/models/course_section.h"
#include "features/courses/models/course_video_player_args.h"

// What the lesson list of the course details shows, section by section.
enum class LessonRowKind { lesson, quiz, attachment, meeting };

struct LessonRow {
    LessonRowKind kind = LessonRowKind::lesson;
    // The lecture's number across all sections; a quiz row shares its
    // video's.
    qint64 number = 0;
    // "n. title"; a quiz row shows its assignment's title.
    QString title;
    // Lesson rows: the lecture's duration, empty when it has none.
    QString duration;
    // Drawn dark when the lecture may be previewed, light otherwise.
    bool previewable = false;
    // Lesson rows that may be previewed end with a play icon.
    bool showsPlayIcon = false;
    // What a click plays; nothing for a row that does nothing.
    std::optional<CourseVideoPlayerArgs> preview;
};

// A section's rows are made one at a time as they are asked for: a section
// of many thousand lessons only indexes them.
struct LessonSection {
    qint64 id = 0;
    QString title;
    bool initiallyExpanded = false;  // only the first
    std::shared_ptr<const CourseSection> section;
    qint64 numberBefore = 0;  // lectures of the earlier sections
    // Per row, the index of its lecture, as -1 - index for a quiz row.
    QList<int> entries;

    int rowCount() const { return static_cast<int>(entries.size()); }
    LessonRow row(int index) const;
};

// Numbers run across the sections from 1 and every lecture takes one, also
// an assignment-type lecture, which shows no row. A video lecture with an
// assignment shows its lesson row and then a quiz row.
QList<LessonSection> courseLessonRows(const QList<std::shared_ptr<const CourseSection>> &sections);

/*
 * Flattens a course's section tree into a per-section row index and builds each row's display data
 * only when asked. courseLessonRows walks the sections once, carrying the running lecture count
 * into each section's numberBefore and storing per row a lecture index, or -1 - index for a quiz
 * row. LessonSection::row decodes that entry back to its lecture.
 */
#include "features/courses/presentation/details/course_lesson_rows.h"

#include "features/courses/models/video_preview.h"

namespace {

QString numberedLessonTitle(qint64 number, const QString &title)
{
    return QString::number(number) + QStringLiteral(". ") + title;
}

} // namespace

QList<LessonSection> courseLessonRows(const QList<std::shared_ptr<const CourseSection>> &sections)
{
    QList<LessonSection> list;
    list.reserve(sections.size());
    qint64 before = 0;
    for (const auto &section : sections) {
        LessonSection out{section->id, section->title, list.isEmpty(), section, before, {}};
        out.entries.reserve(section->lectures.size());
        for (qsizetype index = 0; index < section->lectures.size(); ++index) {
            const CourseLecture &lecture = *section->lectures.at(index);
            if (lecture.type == LectureType::assignment)
                continue;
            out.entries.append(static_cast<int>(index));
            // The quiz entry -1 - index is always negative, so index 0 becomes -1 and never
            // collides with a lecture entry.
            if (lecture.type == LectureType::video && lecture.assignment)
                out.entries.append(-1 - static_cast<int>(index));
        }
        // Every lecture is counted, even skipped assignment-type ones: with sections of 3 and 2
        // lectures, the second section's first lecture is number 4.
        before += section->lectures.size();
        list.append(std::move(out));
    }
    return list;
}

LessonRow LessonSection::row(int at) const
{
    const int entry = entries.at(at);
    const bool quizRow = entry < 0;
    const qsizetype index = quizRow ? -1 - entry : entry;
    const CourseLecture &lecture = *section->lectures.at(index);
    LessonRow row;
    row.number = numberBefore + index + 1;
    row.previewable = lecture.canPreview;
    if (quizRow) {
        row.kind = LessonRowKind::quiz;
        row.title = lecture.assignment->title;
        return row;
    }
    row.title = numberedLessonTitle(row.number, lecture.title);
    switch (lecture.type) {
    case LectureType::attachment:
        row.kind = LessonRowKind::attachment;
        return row;
    case LectureType::zoom:
        row.kind = LessonRowKind::meeting;
        return row;
    case LectureType::assignment:
    case LectureType::video:
        break;
    }
    row.kind = LessonRowKind::lesson;
    row.duration = lecture.duration.value_or(QString());
    row.showsPlayIcon = lecture.canPreview;
    row.preview = lecturePreviewVideo(lecture);
    return row;
}

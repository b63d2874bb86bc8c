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
    qint64 before = 0;  // lectures of the earlier sections
    for (const auto &section : sections) {
        LessonSection out{section->id, section->title, list.isEmpty(), {}};
        for (qsizetype index = 0; index < section->lectures.size(); ++index) {
            const CourseLecture &lecture = *section->lectures.at(index);
            LessonRow row;
            row.number = before + index + 1;
            row.title = numberedLessonTitle(row.number, lecture.title);
            row.previewable = lecture.canPreview;
            switch (lecture.type) {
            case LectureType::assignment:
                continue;
            case LectureType::attachment:
                row.kind = LessonRowKind::attachment;
                out.rows.append(row);
                continue;
            case LectureType::zoom:
                row.kind = LessonRowKind::meeting;
                out.rows.append(row);
                continue;
            case LectureType::video:
                break;
            }
            row.kind = LessonRowKind::lesson;
            row.duration = lecture.duration.value_or(QString());
            row.showsPlayIcon = lecture.canPreview;
            row.preview = lecturePreviewVideo(lecture);
            out.rows.append(row);
            if (lecture.assignment) {
                LessonRow quiz;
                quiz.kind = LessonRowKind::quiz;
                quiz.number = row.number;
                quiz.title = lecture.assignment->title;
                quiz.previewable = lecture.canPreview;
                out.rows.append(quiz);
            }
        }
        before += section->lectures.size();
        list.append(out);
    }
    return list;
}

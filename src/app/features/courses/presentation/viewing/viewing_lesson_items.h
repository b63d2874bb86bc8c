#pragma once

#include <memory>

#include <QList>
#include <QString>

class QWidget;
struct CourseLecture;
struct CourseSection;

// The contents of the viewing screen's lecture cards. Each takes the parts
// the screen makes for it (the completion checkbox, the download button);
// the screen wraps the card in a ViewingLessonRow with its action.
namespace viewing_items {

// "3. Limits".
QString numberedTitle(qint64 number, const QString &title);

// One row of a section: a lecture's own row, or the quiz row that follows
// a video lecture with an assignment.
struct LessonEntry {
    std::shared_ptr<const CourseSection> section;
    std::shared_ptr<const CourseLecture> lecture;
    qint64 number = 0;
    bool quiz = false;
};
struct SectionEntries {
    std::shared_ptr<const CourseSection> section;
    QList<LessonEntry> entries;
};
// The rows of each section, numbered across the sections: every lecture
// takes a number, also an assignment lecture, which shows no row.
QList<SectionEntries> lessonEntries(const QList<std::shared_ptr<const CourseSection>> &sections);

// Checkbox, the numbered title over the lecture's duration, download button.
QWidget *lessonCard(const CourseLecture &lecture, const QString &title, QWidget *checkbox, QWidget *download);
// Checkbox, the PDF icon, the numbered title, download button.
QWidget *attachmentCard(const QString &title, QWidget *checkbox, QWidget *download);
// The meeting icon, the numbered title and a forward arrow.
QWidget *meetingCard(const QString &title);
// The quiz icon, the assignment's title and a forward arrow.
QWidget *quizCard(const QString &title);

} // namespace viewing_items

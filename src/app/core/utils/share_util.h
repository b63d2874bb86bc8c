#pragma once

#include <memory>

#include <QCoroTask>
#include <QString>

class QWidget;
struct Course;

// What sharing a course shows: the text, the subject and the sheet's title,
// in the language of the last loaded catalogue. The sheet itself is a page
// of the navigator.
struct CourseShareContent {
    QString text;
    QString subject;
    QString title;
    bool operator==(const CourseShareContent &) const = default;
};

class ShareUtil {
public:
    ShareUtil() = delete;

    // The site address, "/course?slug=" and the slug, encoded as a query value.
    static QString courseLink(const QString &slug);
    static CourseShareContent courseShareContent(const QString &courseName, const QString &instructorName,
                                                 const QString &slug);

    // Opens the share sheet for the course as a bottom sheet of the
    // navigator holding `context`; completes when the sheet is closed.
    static QCoro::Task<void> shareCourse(QWidget *context, std::shared_ptr<const Course> course);
};

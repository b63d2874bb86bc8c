/*
 * Converts the downloads list between DownloadedCourse values and JSON text, and answers lookups
 * on one course. Encoding uses ordered JSON so the keys keep their field order. Decoding parses
 * the text and then reads each course and each lesson through the jsonread helpers, throwing
 * JsonReadError at the first missing or mistyped key. lessonsBySection and hasLecture scan the
 * lessons in list order.
 */
#include "features/profile/models/downloaded_course.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "core/models/json_read.h"

namespace {

using json = nlohmann::ordered_json;

json downloadedLessonJson(const DownloadedLesson &lesson)
{
    return {
        {"lectureId", lesson.lectureId},
        {"title", lesson.title.toStdString()},
        {"type", lesson.type.toStdString()},
        {"remoteUrl", lesson.remoteUrl.toStdString()},
        {"localPath", lesson.localPath.toStdString()},
        {"duration", lesson.duration ? json(lesson.duration->toStdString()) : json(nullptr)},
        {"sectionTitle", lesson.sectionTitle.toStdString()},
        {"downloadedAt", lesson.downloadedAt.toLocalTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")).toStdString()},
    };
}

DownloadedLesson downloadedLessonFrom(const json &value)
{
    const json &object = jsonread::object(value, "lessons[]");
    // The id is checked before it is read, so a fractional or text id is rejected as a
    // JsonReadError rather than converted or left to fail inside get<qint64>().
    if (!jsonread::required(object, "lectureId").is_number_integer())
        throw JsonReadError("JSON key \"lectureId\": expected an integer");
    DownloadedLesson lesson;
    lesson.lectureId = object.at("lectureId").get<qint64>();
    lesson.title = jsonread::requiredShownText(object, "title");
    lesson.type = jsonread::requiredString(object, "type");
    lesson.remoteUrl = jsonread::requiredString(object, "remoteUrl");
    lesson.localPath = jsonread::requiredString(object, "localPath");
    // Present, a text or null.
    if (!object.contains("duration"))
        throw JsonReadError("JSON key \"duration\": missing");
    lesson.duration = jsonread::optionalString(object, "duration");
    lesson.sectionTitle = jsonread::requiredShownText(object, "sectionTitle");
    lesson.downloadedAt = jsonread::requiredDateTime(object, "downloadedAt");
    return lesson;
}

DownloadedCourse downloadedCourseFrom(const json &value)
{
    const json &object = jsonread::object(value, "course");
    DownloadedCourse course;
    course.courseSlug = jsonread::requiredString(object, "courseSlug");
    course.courseName = jsonread::requiredShownText(object, "courseName");
    course.coverImage = jsonread::requiredString(object, "coverImage");
    // Each element is read by downloadedLessonFrom, which uses "lessons[]" as its label.
    course.lessons = jsonread::requiredList(object, "lessons", downloadedLessonFrom);
    return course;
}

} // namespace

QString DownloadedCourse::encodeList(const QList<DownloadedCourse> &courses)
{
    json list = json::array();
    for (const DownloadedCourse &course : courses) {
        json lessons = json::array();
        for (const DownloadedLesson &lesson : course.lessons)
            lessons.push_back(downloadedLessonJson(lesson));
        list.push_back({
            {"courseSlug", course.courseSlug.toStdString()},
            {"courseName", course.courseName.toStdString()},
            {"coverImage", course.coverImage.toStdString()},
            {"lessons", std::move(lessons)},
        });
    }
    return QString::fromStdString(list.dump());
}

QList<DownloadedCourse> DownloadedCourse::decodeList(const QString &text)
{
    json parsed;
    try {
        // Parse errors become JsonReadError, so callers catch one exception type for both bad
        // syntax and a bad shape. An empty string is not JSON and throws here.
        parsed = json::parse(text.toStdString());
    } catch (const json::exception &) {
        throw JsonReadError("the downloads list is not JSON");
    }
    return jsonread::list(parsed, "downloads", downloadedCourseFrom);
}

QList<std::pair<QString, QList<DownloadedLesson>>> DownloadedCourse::lessonsBySection() const
{
    QList<std::pair<QString, QList<DownloadedLesson>>> sections;
    for (const DownloadedLesson &lesson : lessons) {
        // The search runs linearly over the sections found so far, so lessons with the same title
        // share one section even when they are not next to each other. For example, lessons titled
        // A, B, A give section A with two lessons, then section B.
        auto section = std::find_if(sections.begin(), sections.end(),
                                    [&lesson](const auto &entry) { return entry.first == lesson.sectionTitle; });
        if (section == sections.end())
            sections.append({lesson.sectionTitle, {lesson}});
        else
            section->second.append(lesson);
    }
    return sections;
}

bool DownloadedCourse::hasLecture(qint64 lectureId) const
{
    // This is true as soon as any lesson has the id; a course with no lessons gives false.
    return std::any_of(lessons.begin(), lessons.end(),
                       [lectureId](const DownloadedLesson &lesson) { return lesson.lectureId == lectureId; });
}

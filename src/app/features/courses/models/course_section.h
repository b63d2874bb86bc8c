#pragma once

#include <memory>
#include <optional>

#include <QDateTime>
#include <QList>
#include <QString>

#include <nlohmann/json.hpp>

#include "core/models/json_read.h"

namespace state {
class Clock;
}

// The kinds of lecture; any other text fails the reader.
enum class LectureType { video, assignment, zoom, attachment };

// The quiz attached to a video lecture.
struct LectureAssignment {
    qint64 id = 0;
    QString title;
    std::optional<bool> hasSubmitted;
    std::optional<QDateTime> startDate;  // local time
    std::optional<qint64> assignmentDuration;  // minutes

    // Open strictly after the start and strictly before the start plus the
    // duration, by the clock's time; never without a start or a duration.
    bool isAvailable(const state::Clock &clock) const;

    static LectureAssignment fromJson(const nlohmann::ordered_json &json);
};

// The live meeting of a lecture.
struct ZoomMeeting {
    std::optional<QString> zoomMeeting;  // the meeting link

    static ZoomMeeting fromJson(const nlohmann::ordered_json &json);
};

// One lecture of a section. Immutable and without equality, passed as
// std::shared_ptr<const CourseLecture>.
struct CourseLecture {
    qint64 id = 0;
    QString title;
    bool canPreview = false;
    LectureType type = LectureType::video;
    std::optional<LectureAssignment> assignment;
    std::optional<QString> videoUrl;
    // Quality label to the video's address, in received order.
    std::optional<jsonread::OrderedMap> qualities;
    std::optional<QString> attachmentUrl;
    std::optional<ZoomMeeting> zoom;
    std::optional<QString> duration;
    std::optional<QString> originalUrl;  // the file offered for download
    bool isCompleted = false;

    // A new lecture equal to this one but for the completion flag.
    std::shared_ptr<const CourseLecture> copyWith(bool isCompleted) const;

    // An absent, null or unknown "type" fails, naming the value and the
    // supported texts.
    static std::shared_ptr<const CourseLecture> fromJson(const nlohmann::ordered_json &json);
};

// One section of a course's lesson tree. Immutable and without equality,
// passed as std::shared_ptr<const CourseSection>.
struct CourseSection {
    qint64 id = 0;
    QString title;
    qint64 lecturesCount = 0;  // as the server counts them
    QList<std::shared_ptr<const CourseLecture>> lectures;  // in received order

    // A new section with the same id, title and count and these lectures.
    std::shared_ptr<const CourseSection> copyWith(QList<std::shared_ptr<const CourseLecture>> lectures) const;

    // One lecture that fails fails the section.
    static std::shared_ptr<const CourseSection> fromJson(const nlohmann::ordered_json &json);
};

/*
 * Reads a course's lesson tree from JSON: a section reads its lectures through requiredList, and
 * each lecture reads its type, its optional assignment and zoom objects and its video data.
 * CourseLecture::copyWith changes only the completion flag, and CourseSection::copyWith puts a new
 * lecture list into an otherwise equal section, so a changed lecture reaches a new section without
 * editing shared records. Assignment availability compares the clock's time with the start and the
 * duration.
 */
#include "features/courses/models/course_section.h"

#include "core/utils/converters.h"
#include "state/clock.h"

namespace {

// Maps the four known texts to LectureType; a missing key, a non-text value or any other text
// throws with the value in the message. For example "video" gives LectureType::video, while 3
// throws naming 3.
LectureType readLectureType(const nlohmann::ordered_json &object)
{
    const auto *value = jsonread::anyValue(object, "type");
    if (value != nullptr && value->is_string()) {
        const std::string text = value->get<std::string>();
        if (text == "video")
            return LectureType::video;
        if (text == "assignment")
            return LectureType::assignment;
        if (text == "zoom_meeting")
            return LectureType::zoom;
        if (text == "attachment")
            return LectureType::attachment;
    }
    // A missing key is named "nothing"; a present one, null included, appears as its JSON text.
    const std::string shown = value == nullptr ? std::string("nothing") : value->dump();
    throw JsonReadError("JSON key \"type\": " + shown
                        + " is not a lecture type; supported: \"video\", \"assignment\", \"zoom_meeting\", "
                          "\"attachment\"");
}

} // namespace

bool LectureAssignment::isAvailable(const state::Clock &clock) const
{
    if (!startDate || !assignmentDuration)
        return false;
    const QDateTime now = clock.now();
    // The duration is in minutes, so 30 becomes 1800 seconds; with a start of 10:00, the instants
    // 10:00 and 10:30 are both closed and only the times between them are open.
    return now > *startDate && now < startDate->addSecs(*assignmentDuration * 60);
}

LectureAssignment LectureAssignment::fromJson(const nlohmann::ordered_json &json)
{
    using namespace jsonread;
    const auto &o = object(json, "assignment");
    LectureAssignment assignment;
    assignment.id = requiredInt(o, "id");
    assignment.title = requiredShownText(o, "title");
    requiredDouble(o, "questions_count");
    assignment.hasSubmitted = optionalBool(o, "has_submitted");
    const auto *start = anyValue(o, "start_date");
    // A null start date is treated like a missing one and leaves the start unset.
    if (start != nullptr && !start->is_null())
        assignment.startDate = DateTimeConverter::fromJson(*start);
    assignment.assignmentDuration = optionalInt(o, "assignment_duration");
    return assignment;
}

ZoomMeeting ZoomMeeting::fromJson(const nlohmann::ordered_json &json)
{
    const auto &o = jsonread::object(json, "zoom");
    ZoomMeeting meeting;
    meeting.zoomMeeting = jsonread::optionalString(o, "zoom_meeting");
    jsonread::optionalString(o, "zoom_time");
    return meeting;
}

std::shared_ptr<const CourseLecture> CourseLecture::copyWith(bool completed) const
{
    // Copies every field, then overrides only the flag; the original stays unchanged.
    auto copy = std::make_shared<CourseLecture>(*this);
    copy->isCompleted = completed;
    return copy;
}

std::shared_ptr<const CourseLecture> CourseLecture::fromJson(const nlohmann::ordered_json &json)
{
    using namespace jsonread;
    const auto &o = object(json, "lecture");
    auto lecture = std::make_shared<CourseLecture>();
    lecture->id = requiredInt(o, "id");
    lecture->title = requiredShownText(o, "title");
    lecture->canPreview = requiredBool(o, "can_preview");
    lecture->type = readLectureType(o);
    if (const auto *assignment = optionalObject(o, "assignment"))
        lecture->assignment = LectureAssignment::fromJson(*assignment);
    lecture->videoUrl = optionalString(o, "video_url");
    lecture->qualities = optionalOrderedMap(o, "qualities");
    lecture->attachmentUrl = optionalString(o, "attachment_url");
    if (const auto *zoom = optionalObject(o, "zoom"))
        lecture->zoom = ZoomMeeting::fromJson(*zoom);
    lecture->duration = optionalShownText(o, "duration");
    lecture->originalUrl = optionalString(o, "original_url");
    // Without a flag the lecture counts as not completed.
    lecture->isCompleted = optionalBool(o, "is_completed").value_or(false);
    return lecture;
}

std::shared_ptr<const CourseSection>
CourseSection::copyWith(QList<std::shared_ptr<const CourseLecture>> newLectures) const
{
    // Built field by field, so the old lecture list is not copied before being replaced.
    auto copy = std::make_shared<CourseSection>();
    copy->id = id;
    copy->title = title;
    copy->lecturesCount = lecturesCount;
    copy->lectures = std::move(newLectures);
    return copy;
}

std::shared_ptr<const CourseSection> CourseSection::fromJson(const nlohmann::ordered_json &json)
{
    using namespace jsonread;
    const auto &o = object(json, "section");
    auto section = std::make_shared<CourseSection>();
    section->id = requiredInt(o, "id");
    section->title = requiredShownText(o, "title");
    section->lecturesCount = requiredInt(o, "lectures_count");
    section->lectures = requiredList(o, "lectures", CourseLecture::fromJson);
    return section;
}

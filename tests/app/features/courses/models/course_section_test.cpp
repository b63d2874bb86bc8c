/*
 * Tests reading lectures, assignments and sections from JSON built by the course_test helpers. A
 * lecture type maps from four exact texts; any other value fails with an error that quotes the
 * value and every supported text. Optional lecture parts are read, and copyWith changes only the
 * completion flag. Assignment availability is checked on a FakeClock as an open window from the
 * start to the start plus the duration. A section fails if any one of its lectures fails or if the
 * lecture list is missing, and its copy keeps the heading while replacing the lectures.
 */
#include <gtest/gtest.h>

#include <QTimeZone>

#include "core/models/json_read.h"
#include "features/courses/models/course_section.h"
#include "state/clock.h"
#include "support/course_test_support.h"

using course_test::json;

namespace {

TEST(CourseLecture, TypesAreTheFourTextsAndAnythingElseFailsNamingIt)
{
    const std::pair<const char *, LectureType> known[] = {{"video", LectureType::video},
                                                          {"assignment", LectureType::assignment},
                                                          {"zoom_meeting", LectureType::zoom},
                                                          {"attachment", LectureType::attachment}};
    for (const auto &[text, type] : known)
        EXPECT_EQ(CourseLecture::fromJson(course_test::lectureJson(1, "L", text))->type, type) << text;

    // Refused values include an unknown text, "zoom" (the enum's name but not its JSON text), a
    // capitalised variant, null and a number.
    const json rejected[] = {json("quiz"), json("zoom"), json("Video"), json(nullptr), json(3)};
    for (const json &value : rejected) {
        json lecture = course_test::lectureJson(1, "L");
        lecture["type"] = value;
        try {
            CourseLecture::fromJson(lecture);
            ADD_FAILURE() << value.dump() << " was read";
        } catch (const JsonReadError &error) {
            const std::string text = error.what();
            // value.dump() gives the JSON spelling, with quotes around texts, so the message must
            // show the rejected value exactly as it was sent.
            EXPECT_NE(text.find(value.dump()), std::string::npos) << text;
            for (const char *supported : {"\"video\"", "\"assignment\"", "\"zoom_meeting\"", "\"attachment\""})
                EXPECT_NE(text.find(supported), std::string::npos) << text;
        }
    }
    // With no type key at all the read also fails, so the type is required and never defaulted.
    json untyped = course_test::lectureJson(1, "L");
    untyped.erase("type");
    EXPECT_THROW(CourseLecture::fromJson(untyped), JsonReadError);
}

TEST(CourseLecture, ReadsItsOptionalPartsAndCopiesWithOnlyTheFlagChanged)
{
    json body = course_test::lectureJson(9, "Pointers", "video");
    body["assignment"] = {{"id", 31},
                          {"title", "Quiz 1"},
                          {"questions_count", 10},
                          {"has_submitted", false},
                          {"start_date", "2026-01-01T10:00:00Z"},
                          {"assignment_duration", 30}};
    // Qualities are sent as an object; the first entry read back is "auto", the first key sent.
    body["qualities"] = {{"auto", "https://v/a"}, {"1080p", "https://v/1080"}};
    body["zoom"] = {{"zoom_meeting", "https://meet/1"}, {"zoom_time", "10:00"}};
    body["attachment_url"] = nullptr;
    body["original_url"] = "https://v/9-original.mp4";
    const auto lecture = CourseLecture::fromJson(body);
    ASSERT_TRUE(lecture->assignment);
    EXPECT_EQ(lecture->assignment->id, 31);
    EXPECT_EQ(lecture->assignment->hasSubmitted, false);
    ASSERT_TRUE(lecture->assignment->startDate);
    // Converted to local time, the same instant.
    EXPECT_EQ(lecture->assignment->startDate->timeSpec(), Qt::LocalTime);
    EXPECT_EQ(*lecture->assignment->startDate, QDateTime(QDate(2026, 1, 1), QTime(10, 0), QTimeZone::utc()));
    EXPECT_EQ(lecture->qualities->at(0).first, QStringLiteral("auto"));
    EXPECT_EQ(lecture->zoom->zoomMeeting, QStringLiteral("https://meet/1"));
    EXPECT_EQ(lecture->attachmentUrl, std::nullopt);

    // copyWith(true) returns a new lecture and leaves the original not completed; the other
    // fields, including the assignment's start date and both qualities, are checked to carry over
    // unchanged.
    const auto copy = lecture->copyWith(true);
    EXPECT_TRUE(copy->isCompleted);
    EXPECT_FALSE(lecture->isCompleted);
    EXPECT_EQ(copy->id, 9);
    EXPECT_EQ(copy->title, QStringLiteral("Pointers"));
    EXPECT_EQ(copy->canPreview, lecture->canPreview);
    EXPECT_EQ(copy->videoUrl, lecture->videoUrl);
    EXPECT_EQ(copy->originalUrl, lecture->originalUrl);
    EXPECT_EQ(copy->assignment->startDate, lecture->assignment->startDate);
    EXPECT_EQ(copy->qualities->size(), 2);

    // One assignment lacks questions_count, and the other two have a start_date that is a non-date
    // text or a number; each of them fails the whole lecture.
    for (const char *bad : {R"({"id":1,"title":"Q","has_submitted":true})",  // no questions_count
                            R"({"id":1,"title":"Q","questions_count":3,"start_date":"soon"})",
                            R"({"id":1,"title":"Q","questions_count":3,"start_date":5})"}) {
        json withBad = course_test::lectureJson(1, "L");
        withBad["assignment"] = json::parse(bad);
        EXPECT_THROW(CourseLecture::fromJson(withBad), JsonReadError) << bad;
    }
}

TEST(LectureAssignment, IsAvailableStrictlyInsideItsWindow)
{
    const QDateTime start(QDate(2026, 1, 1), QTime(10, 0), QTimeZone::utc());
    LectureAssignment assignment;
    assignment.startDate = start.toLocalTime();
    // The instants below treat 30 as minutes: 29 min 59 s after the start is inside the window,
    // and 30 min is not.
    assignment.assignmentDuration = 30;
    state::FakeClock clock;
    // The clock's zone differs from the start's: instants are compared.
    const std::pair<QDateTime, bool> instants[] = {
        {start, false},
        {start.addSecs(1), true},
        {start.addSecs(29 * 60 + 59), true},
        {start.addSecs(30 * 60), false},
    };
    for (const auto &[now, available] : instants) {
        // Each instant is moved to a +3 hour offset before it is set, so isAvailable sees the same
        // moment written in a different zone.
        clock.setNow(now.toOffsetFromUtc(3 * 3600));
        EXPECT_EQ(assignment.isAvailable(clock), available) << now.toString(Qt::ISODate).toStdString();
    }

    // One minute after the start is inside the window, so the two false results below can only
    // come from the missing start or the missing duration.
    clock.setNow(start.addSecs(60));
    LectureAssignment noStart = assignment;
    noStart.startDate.reset();
    LectureAssignment noDuration = assignment;
    noDuration.assignmentDuration.reset();
    EXPECT_FALSE(noStart.isAvailable(clock));
    EXPECT_FALSE(noDuration.isAvailable(clock));
}

TEST(CourseSection, OneBadLectureFailsTheSectionAndCopiesKeepTheirHeading)
{
    const json good = course_test::sectionJson(
        4, "Basics", json::array({course_test::lectureJson(5, "One"), course_test::lectureJson(9, "Two")}));
    const auto section = CourseSection::fromJson(good);
    EXPECT_EQ(section->id, 4);
    EXPECT_EQ(section->title, QStringLiteral("Basics"));
    EXPECT_EQ(section->lecturesCount, 2);
    ASSERT_EQ(section->lectures.size(), 2);
    EXPECT_EQ(section->lectures[1]->id, 9);

    // The copy takes a list holding only the second lecture, but lecturesCount stays 2 instead of
    // following the one-item list.
    const auto copy = section->copyWith({section->lectures[1]});
    EXPECT_EQ(copy->id, 4);
    EXPECT_EQ(copy->title, QStringLiteral("Basics"));
    EXPECT_EQ(copy->lecturesCount, 2);
    ASSERT_EQ(copy->lectures.size(), 1);
    // The single entry compares equal to the original section's second lecture.
    EXPECT_EQ(copy->lectures[0], section->lectures[1]);

    json badLecture = good;
    badLecture["lectures"].push_back(course_test::lectureJson(11, "Three", "quiz"));
    EXPECT_THROW(CourseSection::fromJson(badLecture), JsonReadError);
    json noLectures = good;
    noLectures.erase("lectures");
    EXPECT_THROW(CourseSection::fromJson(noLectures), JsonReadError);
    // An empty lectures array is accepted and gives an empty list, unlike a missing key, which
    // fails.
    json emptyLectures = good;
    emptyLectures["lectures"] = json::array();
    EXPECT_TRUE(CourseSection::fromJson(emptyLectures)->lectures.isEmpty());
}

} // namespace

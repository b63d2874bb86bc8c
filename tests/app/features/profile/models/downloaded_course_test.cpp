/*
 * Checks how downloaded courses are saved as JSON text and read back, and how their lessons are
 * grouped by section. `storedLesson` makes a lesson whose fields are filled from its id. The tests
 * compare the encoded text character for character, pass malformed texts that must throw
 * JsonReadError, and check the order of the groups.
 */
#include <gtest/gtest.h>

#include "core/models/json_read.h"
#include "features/profile/models/downloaded_course.h"

namespace {

DownloadedLesson storedLesson(qint64 id, const QString &section, std::optional<QString> duration)
{
    DownloadedLesson lesson;
    lesson.lectureId = id;
    lesson.title = QStringLiteral("%1. Limits").arg(id);
    lesson.type = QStringLiteral("video");
    lesson.remoteUrl = QStringLiteral("https://cdn.example/v/%1.mp4").arg(id);
    lesson.localPath = QStringLiteral("/data/downloads/calc/%1_v").arg(id);
    lesson.duration = std::move(duration);
    lesson.sectionTitle = section;
    // Local time with 89 ms; the encoded text writes it as ".089", with no zone suffix.
    lesson.downloadedAt = QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7, 89), Qt::LocalTime);
    return lesson;
}

TEST(DownloadedCourseTest, EncodesTheStoredFormExactly)
{
    const DownloadedCourse course{QStringLiteral("calc"), QStringLiteral("Calculus"), QStringLiteral("https://cdn.example/c.png"),
                                  {storedLesson(3, QStringLiteral("Intro"), QStringLiteral("10:00")),
                                   storedLesson(4, QStringLiteral("Intro"), std::nullopt)}};
    const QString text = DownloadedCourse::encodeList({course});
    // Keys come out in a fixed order, and an absent duration is written as null instead of being
    // left out.
    EXPECT_EQ(text.toStdString(),
              R"([{"courseSlug":"calc","courseName":"Calculus","coverImage":"https://cdn.example/c.png","lessons":[)"
              R"({"lectureId":3,"title":"3. Limits","type":"video","remoteUrl":"https://cdn.example/v/3.mp4",)"
              R"("localPath":"/data/downloads/calc/3_v","duration":"10:00","sectionTitle":"Intro",)"
              R"("downloadedAt":"2026-03-04T05:06:07.089"},)"
              R"({"lectureId":4,"title":"4. Limits","type":"video","remoteUrl":"https://cdn.example/v/4.mp4",)"
              R"("localPath":"/data/downloads/calc/4_v","duration":null,"sectionTitle":"Intro",)"
              R"("downloadedAt":"2026-03-04T05:06:07.089"}]}])");

    const QList<DownloadedCourse> back = DownloadedCourse::decodeList(text);
    ASSERT_EQ(back.size(), 1);
    // Equality after decoding shows the round trip keeps every field, the time included.
    EXPECT_EQ(back[0], course);
    EXPECT_EQ(back[0].lessons[1].duration, std::nullopt);
}

TEST(DownloadedCourseTest, DecodesOnlyTheStoredShape)
{
    // An empty array is valid and yields no courses.
    EXPECT_TRUE(DownloadedCourse::decodeList(QStringLiteral("[]")).isEmpty());
    // Refused texts: not JSON, an object instead of an array, a course without lessons, a lecture
    // id given as a string, a lesson without a duration key, and an unreadable time.
    const char *refused[] = {
        "not json",
        "{}",
        R"([{"courseSlug":"c","courseName":"C","coverImage":"x"}])",
        R"([{"courseSlug":"c","courseName":"C","coverImage":"x","lessons":[{"lectureId":"3","title":"t","type":"video",)"
        R"("remoteUrl":"u","localPath":"p","duration":null,"sectionTitle":"s","downloadedAt":"2026-01-01T00:00:00.000"}]}])",
        R"([{"courseSlug":"c","courseName":"C","coverImage":"x","lessons":[{"lectureId":3,"title":"t","type":"video",)"
        R"("remoteUrl":"u","localPath":"p","sectionTitle":"s","downloadedAt":"2026-01-01T00:00:00.000"}]}])",
        R"([{"courseSlug":"c","courseName":"C","coverImage":"x","lessons":[{"lectureId":3,"title":"t","type":"video",)"
        R"("remoteUrl":"u","localPath":"p","duration":null,"sectionTitle":"s","downloadedAt":"yesterday"}]}])",
    };
    for (const char *text : refused)
        EXPECT_THROW(DownloadedCourse::decodeList(QString::fromUtf8(text)), JsonReadError) << text;
}

TEST(DownloadedCourseTest, GroupsLessonsBySectionInFirstSeenOrder)
{
    DownloadedCourse course;
    course.lessons = {storedLesson(1, QStringLiteral("A"), std::nullopt), storedLesson(2, QStringLiteral("B"), std::nullopt),
                      storedLesson(3, QStringLiteral("A"), std::nullopt)};
    // Sections keep the order they are first met in, so lesson 3 joins A even though B came
    // between.
    const auto sections = course.lessonsBySection();
    ASSERT_EQ(sections.size(), 2);
    EXPECT_EQ(sections[0].first, QStringLiteral("A"));
    ASSERT_EQ(sections[0].second.size(), 2);
    EXPECT_EQ(sections[0].second[0].lectureId, 1);
    EXPECT_EQ(sections[0].second[1].lectureId, 3);
    EXPECT_EQ(sections[1].first, QStringLiteral("B"));
    EXPECT_EQ(sections[1].second.size(), 1);
}

} // namespace

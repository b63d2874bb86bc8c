/*
 * Checks how courseLessonRows turns parsed course sections into per-section lists of LessonRow
 * values, and how the widgets built from one row lay out their labels. The helpers build lecture
 * JSON and parse it into CourseSection objects. Each test then feeds that list through
 * courseLessonRows and checks one concern: numbering and row kinds, which URL a preview plays, or
 * where the title and duration text is painted. The layout test covers both layout directions and
 * both the details and viewer widgets.
 */
#include <gtest/gtest.h>

#include <functional>

#include <QLabel>

#include "features/courses/presentation/details/course_lesson_rows.h"
#include "features/courses/presentation/details/course_lessons_section.h"
#include "features/courses/presentation/viewing/viewing_lesson_items.h"
#include "state/container.h"
#include "support/course_test_support.h"
#include "support/text_recorder.h"

using course_test::json;
using Kind = LessonRowKind;
using Qualities = QList<std::pair<QString, QString>>;

namespace {

// Parses each JSON section with CourseSection::fromJson in input order, giving courseLessonRows
// the shared, const section list it takes.
QList<std::shared_ptr<const CourseSection>> tree(const json &sections)
{
    QList<std::shared_ptr<const CourseSection>> list;
    for (const auto &section : sections)
        list.append(CourseSection::fromJson(section));
    return list;
}

// Starts from the shared lecture fixture and sets only can_preview, the flag these tests vary.
json lecture(int id, const std::string &title, const std::string &type, bool canPreview)
{
    json l = course_test::lectureJson(id, title, type);
    l["can_preview"] = canPreview;
    return l;
}

TEST(CourseLessonRows, NumbersRunAcrossSectionsAndEveryKindHasItsRow)
{
    // Lecture 4 gets an attached assignment and loses its duration, so one lecture must give a
    // lesson row with an empty duration plus a quiz row.
    json quizzed = lecture(4, "Loops", "video", false);
    quizzed["assignment"] = {{"id", 40}, {"title", "Loops quiz"}, {"questions_count", 5}};
    quizzed.erase("duration");
    const auto sections = courseLessonRows(tree(json::array(
        {course_test::sectionJson(1, "Basics",
                                  json::array({lecture(1, "Welcome", "video", true), lecture(2, "Check", "assignment", true),
                                               lecture(3, "Recap", "video", false)})),
         course_test::sectionJson(2, "More", json::array({quizzed, lecture(5, "Slides", "attachment", true),
                                                          lecture(6, "Live", "zoom_meeting", false)}))})));

    ASSERT_EQ(sections.size(), 2);
    EXPECT_EQ(sections[0].id, 1);
    // Only the first section is expected to start expanded.
    EXPECT_TRUE(sections[0].initiallyExpanded);
    EXPECT_FALSE(sections[1].initiallyExpanded);
    struct Expected {
        Kind kind;
        qint64 number;
        QString title;
        QString duration;
        bool previewable, playIcon, plays;
    };
    // Rows per section, in order. The quiz row reuses its lecture's number 4 but has no "4."
    // prefix. Only the previewable video gets a play icon and a preview.
    const QList<Expected> expected[] = {
        // The assignment lecture keeps number 2 and shows nothing.
        {{Kind::lesson, 1, "1. Welcome", "12:00", true, true, true},
         {Kind::lesson, 3, "3. Recap", "12:00", false, false, false}},
        {{Kind::lesson, 4, "4. Loops", "", false, false, false},
         {Kind::quiz, 4, "Loops quiz", "", false, false, false},
         {Kind::attachment, 5, "5. Slides", "", true, false, false},
         {Kind::meeting, 6, "6. Live", "", false, false, false}},
    };
    for (qsizetype s = 0; s < 2; ++s) {
        // The row count is asserted first, so row(r) below is never asked for a row the section
        // lacks.
        ASSERT_EQ(sections[s].rowCount(), expected[s].size());
        for (qsizetype r = 0; r < expected[s].size(); ++r) {
            SCOPED_TRACE(expected[s][r].title.toStdString());
            const LessonRow row = sections[s].row(static_cast<int>(r));
            EXPECT_EQ(row.kind, expected[s][r].kind);
            EXPECT_EQ(row.number, expected[s][r].number);
            EXPECT_EQ(row.title, expected[s][r].title);
            EXPECT_EQ(row.duration, expected[s][r].duration);
            EXPECT_EQ(row.previewable, expected[s][r].previewable);
            EXPECT_EQ(row.showsPlayIcon, expected[s][r].playIcon);
            EXPECT_EQ(row.preview.has_value(), expected[s][r].plays);
        }
    }
}

TEST(CourseLessonRows, APreviewPlaysAutoElseTheFirstQualityElseTheVideoUrl)
{
    struct Case {
        const char *name;
        json qualities;  // null: no map
        bool canPreview;
        bool hasUrl;
        std::optional<QString> plays;
        std::optional<Qualities> map;
    };
    const json autoLater = {{"1080p", "https://v/a.mp4"}, {"auto", "https://v/b.mp4"}};
    const json noAuto = {{"720p", "https://v/c.mp4"}, {"360p", "https://v/d.mp4"}};
    const QString url = QStringLiteral("https://cdn.example/lectures/1.mp4");
    // Auto wins wherever it sits. Without auto, the first listed quality plays; the expected map
    // keeps the JSON key order, so that is 720p. A missing or empty map falls back to video_url,
    // and a non-text value plays as its text "7". A missing video_url or can_preview false gives
    // no preview, even with a map.
    const Case cases[] = {
        {"auto later", autoLater, true, true, "https://v/b.mp4", Qualities{{"1080p", "https://v/a.mp4"}, {"auto", "https://v/b.mp4"}}},
        {"no auto", noAuto, true, true, "https://v/c.mp4", Qualities{{"720p", "https://v/c.mp4"}, {"360p", "https://v/d.mp4"}}},
        {"no map", nullptr, true, true, url, std::nullopt},
        {"empty map", json::object(), true, true, url, Qualities{}},
        {"not a text", {{"auto", 7}}, true, true, "7", Qualities{{"auto", "7"}}},
        {"no video url", autoLater, true, false, std::nullopt, std::nullopt},
        {"not previewable", autoLater, false, true, std::nullopt, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        json l = lecture(1, "Intro", "video", c.canPreview);
        // A null case means the key is left out, which is why "no map" expects nullopt while
        // "empty map" expects an empty list.
        if (!c.qualities.is_null())
            l["qualities"] = c.qualities;
        if (!c.hasUrl)
            l.erase("video_url");
        const auto rows = courseLessonRows(tree(json::array({course_test::sectionJson(1, "S", json::array({l}))})));
        const std::optional<CourseVideoPlayerArgs> preview = rows[0].row(0).preview;
        // Presence must match before the URL and map are compared, so a missing preview is never
        // dereferenced.
        ASSERT_EQ(preview.has_value(), c.plays.has_value());
        if (!preview)
            continue;
        EXPECT_EQ(preview->url, *c.plays);
        EXPECT_EQ(preview->qualities, c.map);
    }
}

// A lesson's duration (digits only) stands under its title, at the start of
// the row, in the details page and in the viewer, whatever the title's own
// script: in Arabic both at the right.
TEST(CourseLessonRows, TheDurationStandsUnderItsTitleInEitherDirection)
{
    state::Container container;
    using Build = std::function<QWidget *(const QString &title)>;
    // Both builders fix the duration at 12:30 and vary only the title, so any difference in layout
    // comes from the widget, the title's script or the direction.
    const std::pair<const char *, Build> builders[] = {
        {"details", [&](const QString &title) -> QWidget * {
             LessonRow row;
             row.title = title;
             row.duration = QStringLiteral("12:30");
             return new LessonRowWidget(container, row);
         }},
        {"viewer", [](const QString &title) -> QWidget * {
             CourseLecture lecture;
             lecture.title = title;
             lecture.duration = QStringLiteral("12:30");
             return viewing_items::lessonCard(lecture, title, nullptr, nullptr);
         }},
    };
    // Both titles carry a number prefix; one is Arabic and one Latin, so the label's own script
    // must not decide the alignment.
    const QString titles[] = {QStringLiteral("1. مقدمة المقرر"), QStringLiteral("1. Welcome")};
    // A label's painted text, from its left to its right edge, in `row`'s
    // coordinates.
    const auto span = [](QWidget *row, const char *name) {
        auto *label = row->findChild<QLabel *>(QString::fromLatin1(name));
        EXPECT_NE(label, nullptr) << name;
        // Returns (0, 0) after the failed expectation, so the loop still runs the other
        // combinations.
        if (!label) return std::pair<qreal, qreal>{};
        // Renders the label into a recorder that keeps the horizontal extent of the painted text;
        // value_or gives (0, 0) when nothing was painted.
        TextRecorder recorder(label->size());
        label->render(&recorder);
        const auto extent = recorder.extent().value_or(std::pair<qreal, qreal>{});
        // Adding the label's offset inside the row turns the label-local extent into row
        // coordinates.
        const qreal x = label->mapTo(row, QPoint()).x();
        return std::pair{x + extent.first, x + extent.second};
    };
    // 2 directions × 2 builders × 2 titles gives 8 combinations, each in a fresh host.
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft})
        for (const auto &[where, build] : builders)
            for (const QString &title : titles) {
                SCOPED_TRACE(testing::Message() << where << " " << title.toStdString()
                                                << (direction == Qt::RightToLeft ? " rtl" : " ltr"));
                QWidget host;
                // The row takes its direction from the host by being parented to it, as it would
                // inside a page.
                host.setLayoutDirection(direction);
                QWidget *row = build(title);
                row->setParent(&host);
                // A fixed width of 360 makes row->width() / 2 equal 180, the line between the two
                // halves.
                row->setGeometry(0, 0, 360, row->sizeHint().height());
                host.resize(360, row->height());
                host.show();
                // Lets the show and layout events settle before the labels are rendered and
                // measured.
                QCoreApplication::processEvents();
                const auto [titleLeft, titleRight] = span(row, "lectureTitle");
                const auto [durationLeft, durationRight] = span(row, "lectureDuration");
                // In right-to-left layout the right edges must match within 1.5 px and the title
                // must end right of 180. In left-to-right layout the left edges must match and the
                // title must start left of 180.
                if (direction == Qt::RightToLeft) {
                    EXPECT_NEAR(durationRight, titleRight, 1.5);
                    EXPECT_GT(titleRight, row->width() / 2);
                } else {
                    EXPECT_NEAR(durationLeft, titleLeft, 1.5);
                    EXPECT_LT(titleLeft, row->width() / 2);
                }
            }
}

} // namespace

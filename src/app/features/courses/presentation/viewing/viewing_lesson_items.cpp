/*
 * Builds the lecture card contents of the viewing screen, and the numbered rows they stand for.
 * lessonEntries walks the sections in order and gives every lecture a running number. Assignment
 * lectures use up a number but get no row. A video with an assignment gets a quiz entry with the
 * same number right after its own entry. The card builders lay their parts in a horizontal row
 * inside a LessonShadowContainer, wrapping the download button in an OwnClickArea so its clicks
 * stay off the row.
 */
#include "features/courses/presentation/viewing/viewing_lesson_items.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "core/design_system/app_theme.h"
#include "core/utils/shown_text.h"
#include "core/widgets/app_icon.h"
#include "core/widgets/app_text.h"
#include "features/courses/models/course_section.h"
#include "features/courses/presentation/widgets/lesson_shadow_container.h"
#include "features/courses/presentation/viewing/viewing_lesson_row.h"

namespace viewing_items {
namespace {

QLabel *titleLabel(const QString &text) {
    QLabel *label = appText(AppTextStyle::workSans14pxBold(), nullptr, {.colour = AppTheme::colors().gray800()});
    label->setObjectName(QStringLiteral("lectureTitle"));
    label->setText(shownText(text));
    return label;
}

QWidget *forwardArrow() {
    // Mirrored so the chevron points the reading direction in right-to-left layouts.
    AppIcon *arrow = AppIcon::asset(QStringLiteral("assets/icons/chevron_right.svg"), 20, AppTheme::colors().gray700());
    arrow->setObjectName(QStringLiteral("forwardArrow"));
    arrow->setMirroredInRightToLeft(true);
    return arrow;
}

// The card with its parts in a row, the title part stretching.
QWidget *card(const QList<QWidget *> &leading, QWidget *middle, QWidget *trailing) {
    auto *content = new QWidget;
    // Zero margins and 12 px spacing: the only gaps are between parts. A null leading or trailing
    // part is skipped, leaving no gap.
    auto *row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    for (QWidget *part : leading)
        if (part) row->addWidget(part, 0, Qt::AlignVCenter);
    // Stretch factor 1 gives the title part all spare width, pushing the trailing part to the end.
    row->addWidget(middle, 1, Qt::AlignVCenter);
    if (trailing) row->addWidget(trailing, 0, Qt::AlignVCenter);
    return new LessonShadowContainer(content);
}

QWidget *ownArea(QWidget *download) {
    // No download button means no trailing part: card() then adds nothing there.
    if (!download) return nullptr;
    auto *area = new OwnClickArea(download);
    area->setObjectName(QStringLiteral("downloadArea"));
    return area;
}

} // namespace

QString numberedTitle(qint64 number, const QString &title) {
    // Cut here, before the row's label, names and banner take copies of it.
    return QStringLiteral("%1. %2").arg(QString::number(number), shownText(title));
}

QList<SectionEntries> lessonEntries(const QList<std::shared_ptr<const CourseSection>> &sections) {
    QList<SectionEntries> all;
    all.reserve(sections.size());
    // Not reset per section: sections of 2 and 3 lectures number them 1 to 5.
    qint64 number = 0;
    for (const std::shared_ptr<const CourseSection> &section : sections) {
        SectionEntries out{section, {}};
        out.entries.reserve(section->lectures.size());
        for (const std::shared_ptr<const CourseLecture> &lecture : section->lectures) {
            // Counted before the assignment skip. Video, assignment, attachment become rows 1 and
            // 3, with 2 unseen.
            ++number;
            if (lecture->type == LectureType::assignment) continue;
            out.entries.append(LessonEntry{section, lecture, number, false});
            // The quiz entry repeats the video's lecture and number, told apart only by quiz =
            // true.
            if (lecture->type == LectureType::video && lecture->assignment)
                out.entries.append(LessonEntry{section, lecture, number, true});
        }
        all.append(std::move(out));
    }
    return all;
}

QWidget *lessonCard(const CourseLecture &lecture, const QString &title, QWidget *checkbox, QWidget *download) {
    auto *texts = new QWidget;
    auto *column = new QVBoxLayout(texts);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(titleLabel(title));
    QLabel *duration = appText(AppTextStyle::workSans12pxRegular(), nullptr, {.colour = AppTheme::colors().gray700()});
    duration->setObjectName(QStringLiteral("lectureDuration"));
    // A lecture without a duration still gets the label, empty, so the title sits the same way in
    // every card.
    duration->setText(lecture.duration.value_or(QString()));
    column->addWidget(duration);
    // Only the checkbox leads, and a null checkbox is skipped by card().
    return card({checkbox}, texts, ownArea(download));
}

QWidget *attachmentCard(const QString &title, QWidget *checkbox, QWidget *download) {
    AppIcon *pdf = AppIcon::asset(QStringLiteral("assets/icons/pdf_file.svg"), 24);
    pdf->setObjectName(QStringLiteral("pdfIcon"));
    return card({checkbox, pdf}, titleLabel(title), ownArea(download));
}

QWidget *meetingCard(const QString &title) {
    AppIcon *meeting = AppIcon::asset(QStringLiteral("assets/icons/online_meeting.svg"), 24);
    meeting->setObjectName(QStringLiteral("meetingIcon"));
    // Meeting and quiz cards have no checkbox or download. The arrow is not an OwnClickArea, so
    // its clicks reach the row.
    return card({meeting}, titleLabel(title), forwardArrow());
}

QWidget *quizCard(const QString &title) {
    AppIcon *quiz = AppIcon::asset(QStringLiteral("assets/icons/question_file.svg"), 24);
    quiz->setObjectName(QStringLiteral("quizIcon"));
    return card({quiz}, titleLabel(title), forwardArrow());
}

} // namespace viewing_items

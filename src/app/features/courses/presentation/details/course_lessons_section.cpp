/*
 * Shows the course's lesson list inside an async state view and turns each lesson row into a
 * tappable card. setValue passes the sections value to the view. When data arrives, build turns
 * the tree into rows through courseLessonRows and asks m_expansion for one tile per section. Each
 * tile gets a factory that builds a LessonRowWidget for a row index only when the tile needs that
 * row. Tapping a row that has a preview pushes the video player route with that preview's
 * arguments.
 */
#include "features/courses/presentation/details/course_lessons_section.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

#include "core/api/widgets/async_state_widget.h"
#include "core/design_system/app_theme.h"
#include "core/routes/app_router.h"
#include "core/utils/shown_text.h"
#include "core/widgets/app_icon.h"
#include "core/widgets/app_text.h"
#include "features/courses/presentation/details/course_details_notifier.h"
#include "features/courses/presentation/widgets/lesson_shadow_container.h"
#include "features/courses/presentation/details/translated_label.h"
#include "generated/l10n/app_localizations.h"
#include "state/container.h"

namespace {

// Lesson rows get no leading icon, and lessonRowContent only asks for the other kinds, so the
// empty result here is not drawn.
QString lessonRowIcon(LessonRowKind kind)
{
    switch (kind) {
    case LessonRowKind::quiz: return QStringLiteral("assets/icons/question_file.svg");
    case LessonRowKind::attachment: return QStringLiteral("assets/icons/pdf_file.svg");
    case LessonRowKind::meeting: return QStringLiteral("assets/icons/online_meeting.svg");
    case LessonRowKind::lesson: break;
    }
    return {};
}

QWidget *lessonRowContent(const LessonRow &row)
{
    const AppColor &colors = AppTheme::colors();
    // The icon, title and duration share this ink, so a whole row turns dark or light together.
    const QColor ink = row.previewable ? colors.gray800() : colors.gray650();
    auto *content = new QWidget;
    auto *line = new QHBoxLayout(content);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(10);
    if (row.kind != LessonRowKind::lesson) {
        auto *icon = AppIcon::asset(lessonRowIcon(row.kind), 22, ink);
        icon->setObjectName(QStringLiteral("lessonRowIcon"));
        line->addWidget(icon, 0, Qt::AlignVCenter);
    }
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    QLabel *title = appText(AppTextStyle::workSans14pxMedium(), content, {.colour = ink});
    title->setObjectName(QStringLiteral("lectureTitle"));
    title->setText(shownText(row.title));
    texts->addWidget(title);
    // Only lesson rows carry a duration line; quiz, attachment and meeting rows show the title
    // alone.
    if (row.kind == LessonRowKind::lesson) {
        QLabel *duration = appText(AppTextStyle::workSans12pxRegular(), content, {.colour = ink});
        duration->setObjectName(QStringLiteral("lectureDuration"));
        duration->setText(row.duration);
        texts->addWidget(duration);
    }
    line->addLayout(texts, 1);
    if (row.showsPlayIcon) {
        auto *play = AppIcon::asset(QStringLiteral("assets/icons/play_circle_filled.svg"), 24, AppTheme::primary());
        play->setObjectName(QStringLiteral("lecturePlayIcon"));
        line->addWidget(play, 0, Qt::AlignVCenter);
    }
    return content;
}

} // namespace

LessonRowWidget::LessonRowWidget(state::Container &container, LessonRow row, QWidget *parent)
    : TapArea({}, parent), m_container(container), m_row(std::move(row))
{
    setObjectName(QStringLiteral("lessonRow"));
    // The tap handler is set only when a preview exists, so clicks on other rows do nothing.
    if (m_row.preview) setOnTap([this] { openPreview(); });
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new LessonShadowContainer(lessonRowContent(m_row)));
}

void LessonRowWidget::openPreview()
{
    if (m_row.preview)
        (void)m_container.read(appRouterProvider)->push(QStringLiteral("/course_video_player"), *m_row.preview);
}

CourseLessonsSection::CourseLessonsSection(state::Container &container, const QString &slug, QWidget *parent)
    : QWidget(parent), m_container(container), m_slug(slug)
{
    setObjectName(QStringLiteral("courseLessonsSection"));
    // The view starts in loading until setValue delivers a value. Its retry invalidates the whole
    // course-details provider for this slug, so a failed lessons view reloads the course, not only
    // the sections.
    m_view = new SectionsView(
        CourseDetailsState::SectionsValue::loading(),
        [this](const QList<std::shared_ptr<const CourseSection>> &sections) { return build(sections); },
        [this] { m_container.invalidate(courseDetailsNotifierProvider(m_slug)); });
    m_view->setObjectName(QStringLiteral("lessonsView"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
}

void CourseLessonsSection::setValue(const CourseDetailsState::SectionsValue &sections)
{
    m_view->setValue(sections);
}

QList<SectionExpansionTile *> CourseLessonsSection::tiles() const
{
    // Only the data view holds tiles; in the loading or error state the list is empty.
    QWidget *shown = m_view->currentView() == AsyncView::Data ? m_view->dataWidget() : nullptr;
    return shown ? shown->findChildren<SectionExpansionTile *>() : QList<SectionExpansionTile *>();
}

QWidget *CourseLessonsSection::build(const QList<std::shared_ptr<const CourseSection>> &sections)
{
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto *heading = new TranslatedLabel(AppTextStyle::workSans16pxSemibold(), [](const AppLocalizations &texts) {
        return texts.courseDetailsScreenLessonsLabel();
    });
    heading->setObjectName(QStringLiteral("lessonsHeading"));
    column->addWidget(heading);
    for (const LessonSection &section : courseLessonRows(sections)) {
        // The lambda copies the LessonSection, whose shared section pointer keeps the lectures
        // alive for as long as the tile can still ask for rows. Tiles are requested from
        // m_expansion by section id, which is what lets a tree applied again keep each tile's open
        // state.
        column->addWidget(m_expansion.tile(
            section.id, section.title, section.rowCount(),
            [this, section](int index) -> QWidget * { return new LessonRowWidget(m_container, section.row(index)); },
            section.initiallyExpanded));
    }
    return box;
}

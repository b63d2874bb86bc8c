/*
 * Shows one course slug's downloads and is subscribed to the downloads list. On each change,
 * apply() throws away every section tile and rebuilds them from the course with that slug. When no
 * course has the slug, it shows only the empty label. Tiles make their rows lazily through
 * buildRow(), which wires a click to openDownloadedLesson and both a long press and a swipe to a
 * delete confirmation. m_rows holds the rows through QPointer, so rows destroyed along with their
 * tile drop out.
 */
#include "features/profile/presentation/downloaded_course_detail_screen.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

#include "core/design_system/app_text_style.h"
#include "core/design_system/app_theme.h"
#include "core/widgets/app_app_bar.h"
#include "core/widgets/app_text.h"
#include "features/courses/presentation/widgets/section_expansion_tile.h"
#include "features/profile/presentation/confirmation_texts.h"
#include "features/profile/presentation/downloaded_lesson_actions.h"
#include "features/profile/presentation/downloads_notifier.h"
#include "features/profile/presentation/widgets/downloaded_lesson_row.h"
#include "generated/l10n/app_localizations.h"
#include "state/container.h"

DownloadedCourseDetailScreen::DownloadedCourseDetailScreen(state::Container &container, const QString &slug,
                                                           QWidget *parent)
    : ScreenFrame(parent), m_container(container), m_slug(slug), m_title(new QLabel) {
    m_title->setTextFormat(Qt::PlainText);
    setAppBar(new AppAppBar(container, m_title, true));

    auto *body = new QWidget;
    QVBoxLayout *column = columnLayout(body);
    m_noDownloads = appText(AppTextStyle::workSans14pxRegular(), body, {.colour = AppTheme::colors().gray650()});
    m_noDownloads->setObjectName(QStringLiteral("noDownloadsFound"));
    m_noDownloads->setAlignment(Qt::AlignCenter);
    // All the room there is, so the text sits in the middle of the screen.
    column->addWidget(m_noDownloads, 1);
    m_lessons = new QWidget(body);
    m_lessonsLayout = new QVBoxLayout(m_lessons);
    m_lessonsLayout->setContentsMargins(0, 0, 0, 0);
    m_lessonsLayout->setSpacing(12);
    column->addWidget(m_lessons, 0, Qt::AlignTop);
    setBody(body);
    retranslate();

    // apply() runs with each list the listener delivers; the previous value it also receives is
    // ignored.
    m_list = container.listen(
        downloadsNotifierProvider,
        [this](const QList<DownloadedCourse> *, const QList<DownloadedCourse> &courses) { apply(courses); }, true);
}

DownloadedCourseDetailScreen::~DownloadedCourseDetailScreen() {
    // The subscription ends in the destructor body, before any member is destroyed, so no list
    // change can reach apply() on a screen being torn down.
    m_list.reset();
}

void DownloadedCourseDetailScreen::apply(const QList<DownloadedCourse> &courses) {
    // Every old tile goes before the new list is read. Each is taken out of the layout and hidden
    // now, then deleted later by the event loop.
    for (SectionExpansionTile *tile : std::as_const(m_sections)) {
        m_lessonsLayout->removeWidget(tile);
        tile->hide();
        tile->deleteLater();
    }
    m_sections.clear();
    m_rows.clear();

    // The first course with the slug wins; with none, only the empty label shows and no tiles are
    // made.
    const DownloadedCourse *course = nullptr;
    for (const DownloadedCourse &candidate : courses) {
        if (candidate.courseSlug == m_slug) {
            course = &candidate;
            break;
        }
    }
    m_noDownloads->setVisible(course == nullptr);
    m_lessons->setVisible(course != nullptr);
    if (course == nullptr) return;

    // One tile per section, in the order lessonsBySection gives. Each tile gets the lesson count
    // and a builder holding that section's lessons by value. For example, a section of 3 lessons
    // gets the count 3, and the tile builds its row 2 from lessons.at(2).
    for (const auto &[sectionTitle, lessons] : course->lessonsBySection()) {
        auto *tile = new SectionExpansionTile(
            sectionTitle, static_cast<int>(lessons.size()),
            [this, lessons](int index) -> QWidget * { return buildRow(lessons.at(index)); }, true, m_lessons);
        m_lessonsLayout->addWidget(tile);
        m_sections.append(tile);
    }
}

QList<DownloadedLessonRow *> DownloadedCourseDetailScreen::rows() const {
    QList<DownloadedLessonRow *> shown;
    for (const QPointer<DownloadedLessonRow> &row : m_rows)
        if (row) shown << row.data();
    return shown;
}

DownloadedLessonRow *DownloadedCourseDetailScreen::buildRow(const DownloadedLesson &lesson) {
    auto *row = new DownloadedLessonRow(m_container, lesson);
    // Rows come and go with the view: the gone ones are let go of.
    m_rows.removeIf([](const QPointer<DownloadedLessonRow> &r) { return r.isNull(); });
    m_rows.append(row);
    // The confirm callback captures only the container pointer and copies of the slug and id, not
    // the screen. It therefore never touches the screen when it runs.
    state::Container *container = &m_container;
    const QString slug = m_slug;
    const qint64 lectureId = lesson.lectureId;
    const QString title = lesson.title;
    row->onClick = [container, lesson] { openDownloadedLesson(*container, lesson); };
    const auto askToDelete = [this, container, slug, lectureId, title] {
        ConfirmationDialog::open(this, deleteLessonConfirmationTexts(title), AppTheme::colors().error(),
                                 [container, slug, lectureId] {
                                     startRemovingDownloadedLesson(*container, slug, lectureId);
                                 });
    };
    // A long press and a swipe do the same thing: ask before deleting this lesson.
    row->onLongPress = askToDelete;
    row->onSwipe = askToDelete;
    return row;
}

void DownloadedCourseDetailScreen::retranslate() {
    const AppLocalizations &l10n = AppLocalizations::of(locale());
    m_title->setText(l10n.downloadedCourseDetailsScreenAppBarTitle());
    m_noDownloads->setText(l10n.downloadedCourseDetailsScreenNoDownloadsFoundLabel());
}

// The base class handles the event first; only a locale change sets the texts again.
void DownloadedCourseDetailScreen::changeEvent(QEvent *event) {
    ScreenFrame::changeEvent(event);
    if (event->type() == QEvent::LocaleChange) retranslate();
}

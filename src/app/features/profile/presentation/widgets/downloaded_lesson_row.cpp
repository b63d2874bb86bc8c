/*
 * Builds one row of a downloaded course's lesson list on top of DownloadPressArea, which tracks
 * presses and the swipe offset. The row holds two stacked children: a red background with a bin
 * icon, and above it the lesson card, whose content depends on the lesson type. Every resize and
 * every offset change calls place. place shifts the card towards the start edge by the offset and
 * shows the background only while the offset is above zero. The size hints come from the card
 * alone.
 */
#include "features/profile/presentation/widgets/downloaded_lesson_row.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "core/design_system/app_text_style.h"
#include "core/design_system/app_theme.h"
#include "core/utils/shown_text.h"
#include "core/widgets/app_icon.h"
#include "core/widgets/app_text.h"
#include "features/courses/presentation/details/translated_label.h"
#include "features/courses/presentation/widgets/lesson_shadow_container.h"
#include "generated/l10n/app_localizations.h"

namespace {

// Video content puts the title and the optional duration on the start side and the play icon,
// vertically centred, at the end. The duration label is created only when the lesson has a
// duration, so a lesson without one shows a single line.
QWidget *dlrVideoContent(const DownloadedLesson &lesson) {
    const AppColor &colors = AppTheme::colors();
    auto *content = new QWidget;
    auto *row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(4);
    QLabel *title = appText(AppTextStyle::workSans14pxRegular(), content, {.colour = colors.gray700()});
    title->setObjectName(QStringLiteral("lessonTitle"));
    title->setText(shownText(lesson.title));
    texts->addWidget(title);
    if (lesson.duration) {
        QLabel *duration = appText(AppTextStyle::workSans12pxRegular(), content, {.colour = colors.gray650()});
        duration->setObjectName(QStringLiteral("lessonDuration"));
        duration->setText(*lesson.duration);
        texts->addWidget(duration);
    }
    row->addLayout(texts, 1);
    AppIcon *play = AppIcon::asset(QStringLiteral("assets/icons/play_circle_filled.svg"), 28, colors.primary(),
                                   std::nullopt, std::nullopt, content);
    play->setObjectName(QStringLiteral("lessonIcon"));
    row->addWidget(play, 0, Qt::AlignVCenter);
    return content;
}

// Attachment content puts the PDF icon at the start and lets the title take the stretch. A
// translated, non-wrapping view label sits at the end.
QWidget *dlrAttachmentContent(const DownloadedLesson &lesson) {
    const AppColor &colors = AppTheme::colors();
    auto *content = new QWidget;
    auto *row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    AppIcon *pdf = AppIcon::asset(QStringLiteral("assets/icons/pdf_file.svg"), 28, std::nullopt, std::nullopt,
                                  std::nullopt, content);
    pdf->setObjectName(QStringLiteral("lessonIcon"));
    row->addWidget(pdf, 0, Qt::AlignVCenter);
    QLabel *title = appText(AppTextStyle::workSans14pxRegular(), content, {.colour = colors.gray700()});
    title->setObjectName(QStringLiteral("lessonTitle"));
    title->setText(shownText(lesson.title));
    row->addWidget(title, 1);
    auto *view = new TranslatedLabel(
        AppTextStyle::workSans14pxBold(),
        [](const AppLocalizations &texts) { return texts.downloadedCourseDetailsScreenViewLabel(); },
        {.colour = colors.gray700(), .wordWrap = false}, content);
    view->setObjectName(QStringLiteral("lessonView"));
    row->addWidget(view, 0, Qt::AlignVCenter);
    return content;
}

} // namespace

DownloadedLessonRow::DownloadedLessonRow(state::Container &container, const DownloadedLesson &lesson, QWidget *parent)
    : DownloadPressArea(container, parent), m_lesson(lesson) {
    // The object name carries the lecture id, so the row for id 42 is named "lesson_42".
    setObjectName(QStringLiteral("lesson_%1").arg(lesson.lectureId));
    m_background = new QWidget(this);
    m_background->setObjectName(QStringLiteral("swipeBackground"));
    m_background->setAutoFillBackground(true);
    QPalette palette = m_background->palette();
    palette.setColor(QPalette::Window, AppTheme::colors().error());
    m_background->setPalette(palette);
    auto *backgroundRow = new QHBoxLayout(m_background);
    backgroundRow->setContentsMargins(16, 0, 16, 0);
    backgroundRow->addStretch(1);
    backgroundRow->addWidget(AppIcon::asset(QStringLiteral("assets/icons/delete_outline.svg"), 24,
                                            AppTheme::colors().white(), std::nullopt, std::nullopt, m_background));
    // The background stays hidden until a swipe moves the card; place shows it once the offset is
    // above zero.
    m_background->hide();
    // The match on the type is exact: only "video" picks the video content, and any other string,
    // "Video" included, picks the attachment content.
    m_card = new LessonShadowContainer(
        lesson.type == QStringLiteral("video") ? dlrVideoContent(lesson) : dlrAttachmentContent(lesson),
        QMargins(12, 12, 12, 12), this);
    place();
}

QSize DownloadedLessonRow::sizeHint() const {
    return m_card->sizeHint();
}

QSize DownloadedLessonRow::minimumSizeHint() const {
    // A minimum width of zero means the row never forces its list to be wider; only the height
    // follows the card.
    return QSize(0, m_card->minimumSizeHint().height());
}

void DownloadedLessonRow::resizeEvent(QResizeEvent *event) {
    DownloadPressArea::resizeEvent(event);
    place();
}

void DownloadedLessonRow::swipeMoved() {
    place();
}

void DownloadedLessonRow::place() {
    // The offset is rounded to whole pixels, so an offset of 37.6 moves the card 38 pixels.
    const int offset = qRound(swipeOffset());
    // Towards the start: to the left in a left-to-right layout.
    const int dx = layoutDirection() == Qt::RightToLeft ? offset : -offset;
    // The background always covers the whole row; only the card moves.
    m_background->setGeometry(rect());
    // The bin sits at the end edge, which the swipe uncovers.
    m_background->setLayoutDirection(layoutDirection());
    m_background->setVisible(offset > 0);
    // With a width of 300 and an offset of 120 in a left-to-right layout, dx is -120. The card
    // then spans x -120 to 180 and uncovers the rightmost 120 pixels of the background, where the
    // bin sits.
    m_card->setGeometry(rect().translated(dx, 0));
    // The card is raised on every pass so it stays above the background it covers.
    m_card->raise();
}

#include "features/courses/presentation/viewing/course_viewing_screen.h"


#include <algorithm>
#include <functional>
#include <utility>

#include <QBoxLayout>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include "core/utils/shown_text.h"
#include "core/api/widgets/app_error_widget.h"
#include "core/design_system/app_theme.h"
#include "core/extensions/screen_ref_extension.h"
#include "core/player/video_player.h"
#include "core/routes/app_router.h"
#include "core/utils/snack_bars.h"
#include "core/widgets/app_app_bar.h"
#include "core/widgets/app_buttons.h"
#include "core/widgets/app_checkbox_button.h"
#include "core/widgets/app_text.h"
#include "core/widgets/soft_shadow_container.h"
#include "features/courses/models/course_discussions_args.h"
#include "features/courses/models/course_attachment_preview_args.h"
#include "features/courses/models/course_meeting_webview_args.h"
#include "features/courses/models/course_reviews_args.h"
#include "features/courses/models/quiz_args.h"
#include "features/courses/models/video_preview.h"
#include "features/courses/presentation/details/course_details_notifier.h"
#include "features/courses/presentation/viewing/video_watch_time_tracker.h"
#include "features/courses/presentation/viewing/download_banner.h"
#include "features/courses/presentation/viewing/lesson_download_button.h"
#include "features/courses/presentation/viewing/lesson_download_controls.h"
#include "features/courses/presentation/widgets/listed_download.h"
#include "features/courses/presentation/viewing/course_action_card.h"
#include "features/courses/presentation/viewing/viewing_lesson_items.h"
#include "features/courses/presentation/viewing/viewing_lesson_row.h"
#include "features/courses/presentation/viewing/viewing_video_area.h"
#include "core/widgets/accessibility.h"
#include "generated/l10n/app_localizations.h"
#include "state/clock_provider.h"
#include "state/container.h"

namespace {

QWidget *viewingColumn(int spacing) {
    auto *box = new QWidget;
    ScreenFrame::columnLayout(box)->setSpacing(spacing);
    return box;
}

bool hasText(const std::optional<QString> &text) {
    return text && !text->isEmpty();
}

// Calls back after every resize, once its children have their new size.
class LayoutFollower final : public QWidget {
public:
    explicit LayoutFollower(std::function<void()> onResize) : m_onResize(std::move(onResize)) {}

protected:
    void resizeEvent(QResizeEvent *event) override {
        QWidget::resizeEvent(event);
        m_onResize();
    }

private:
    std::function<void()> m_onResize;
};

} // namespace

CourseViewingScreen::CourseViewingScreen(state::Container &container, const QString &slug, QWidget *parent)
    : ScreenFrame(parent), m_container(container), m_slug(slug),
      m_title(appText(AppTextStyle::workSans16pxSemibold(), nullptr, {.wordWrap = false})),
      m_lessonsHeading(appText(AppTextStyle::workSans16pxSemibold(), nullptr)) {
    setObjectName(QStringLiteral("courseViewingScreen"));
    setUpPlayback();
    m_downloads = new LessonDownloadControls(container, m_slug, this);
    m_tracker = container.listen(videoWatchTimeTrackerProvider(m_slug), [](const state::Unit *, const state::Unit &) {});
    setAppBar(new AppAppBar(container, m_title, true));
    setHeader(m_downloads->bannerArea(), ScreenMargins{.side = 0, .top = 0, .bottom = 0});

    // Wide: the video with the course under it beside the lessons' own
    // scrolling column (mirrored in Arabic). Narrow: the video over one
    // scrolling column of the course and its lessons. See updateLayout().
    m_body = new LayoutFollower([this] { updateLayout(); });
    m_split = new QBoxLayout(QBoxLayout::TopToBottom, m_body);
    m_split->setContentsMargins(0, 0, 0, 0);
    m_split->setSpacing(0);
    buildVideoColumn();
    buildInfo();
    buildLessonsPage();
    setBody(m_body, ScreenMargins{.side = 0, .top = 0, .bottom = 0}, Scrolling::None);
    retranslate();
    updateLayout();

    listenToCourse();
}

void CourseViewingScreen::setUpPlayback() {
    m_session = std::make_unique<PlaybackSession>(m_container, this);
    connect(m_session.get(), &PlaybackSession::stateChanged, this, [this] { showPlaybackState(); });
    connect(m_session.get(), &PlaybackSession::fullScreenChanged, this, [this](bool on) { showFullScreen(on); });
    // The course's watch time counts what plays while the lesson shows.
    connect(m_session.get(), &PlaybackSession::opened, this, [this] {
        m_container.notifier(videoWatchTimeTrackerProvider(m_slug)).attach(m_session->player());
    });
    connect(m_session.get(), &PlaybackSession::coveredChanged, this, [this](bool covered) {
        m_container.notifier(videoWatchTimeTrackerProvider(m_slug)).setOnScreen(!covered);
    });
}

void CourseViewingScreen::buildVideoColumn() {
    m_mainColumn = new QWidget;
    m_mainColumn->setObjectName(QStringLiteral("viewingMainColumn"));
    m_mainLayout = columnLayout(m_mainColumn);
    m_videoBand = new QWidget;
    m_videoBand->setObjectName(QStringLiteral("videoBand"));
    QPalette black = m_videoBand->palette();
    black.setColor(QPalette::Window, Qt::black);
    m_videoBand->setPalette(black);
    m_videoBand->setAutoFillBackground(true);
    auto *bandLayout = new QVBoxLayout(m_videoBand);
    bandLayout->setContentsMargins(0, 0, 0, 0);
    m_videoArea = new ViewingVideoArea(m_container, m_session->video());
    bandLayout->addWidget(m_videoArea);
    m_mainLayout->addWidget(m_videoBand);
    m_mainLayout->addStretch(1);
    m_split->addWidget(m_mainColumn);
}

void CourseViewingScreen::buildInfo() {
    // The cards and the course: under the video when wide, at the top of
    // the lessons' column when narrow.
    m_info = viewingColumn(12);
    m_info->setObjectName(QStringLiteral("viewingInfo"));
    auto *infoLayout = static_cast<QVBoxLayout *>(m_info->layout());
    auto *cards = new QWidget;
    auto *cardsRow = new QHBoxLayout(cards);
    cardsRow->setContentsMargins(0, 0, 0, 0);
    m_reviewsCard = new CourseActionCard(QString(), QStringLiteral("assets/icons/message_star_outline.svg"), [this] {
        (void)m_container.read(appRouterProvider)
            ->push(QStringLiteral("/course_reviews"), CourseReviewsArgs{m_slug, true});
    });
    m_reviewsCard->setObjectName(QStringLiteral("reviewsCard"));
    m_questionsCard = new CourseActionCard(QString(), QStringLiteral("assets/icons/message_question_outlined.svg"), [this] {
        (void)m_container.read(appRouterProvider)
            ->push(QStringLiteral("/course_discussions"), CourseDiscussionsArgs{m_slug});
    });
    m_questionsCard->setObjectName(QStringLiteral("questionsCard"));
    auto *divider = new QFrame;
    divider->setFrameShape(QFrame::VLine);
    divider->setStyleSheet(QStringLiteral("color: %1;").arg(AppTheme::colors().gray300().name()));
    cardsRow->addWidget(m_reviewsCard, 1);
    cardsRow->addWidget(divider);
    cardsRow->addWidget(m_questionsCard, 1);
    infoLayout->addWidget(new SoftShadowContainer(cards, QMargins(8, 4, 8, 4)));

    m_course = new AsyncStateWidget<CourseDetailsState::CourseValue::ValueType>(
        CourseDetailsState::CourseValue::loading(),
        [this](const std::shared_ptr<const Course> &course) { return buildCourse(course); }, [this] { retry(); });
    m_course->setObjectName(QStringLiteral("courseView"));
    infoLayout->addWidget(m_course);
}

void CourseViewingScreen::buildLessonsPage() {
    auto *content = viewingColumn(12);
    content->setObjectName(QStringLiteral("viewingContent"));
    m_contentLayout = static_cast<QVBoxLayout *>(content->layout());
    m_contentLayout->setContentsMargins(16, 16, 16, 24);
    m_lessonsHeading->setObjectName(QStringLiteral("lessonsHeading"));
    m_contentLayout->addWidget(m_lessonsHeading);
    m_lessons = new AsyncStateWidget<CourseDetailsState::SectionsValue::ValueType>(
        CourseDetailsState::SectionsValue::loading(),
        [this](const QList<std::shared_ptr<const CourseSection>> &sections) { return buildLessons(sections); },
        [this] { retry(); });
    m_lessons->setObjectName(QStringLiteral("lessonsView"));
    m_contentLayout->addWidget(m_lessons);
    m_contentLayout->addStretch(1);

    m_page = new QScrollArea;
    Accessibility::setRole(m_page, QAccessible::Pane);
    m_page->setObjectName(QStringLiteral("viewingPage"));
    m_page->setWidgetResizable(true);
    m_page->setFrameShape(QFrame::NoFrame);
    m_page->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_page->setWidget(content);
    m_split->addWidget(m_page, 1);
}

void CourseViewingScreen::listenToCourse() {
    // Only changes: the answer's message, or the red snack bar of a refusal.
    m_completion = ScreenRefExtension::norvListen(
        this, m_container,
        courseDetailsNotifierProvider(m_slug).select(
            [](const CourseDetailsState &state) { return state.toggleLectureCompletion; }),
        NorvListenOptions<CourseDetailsState::CompletionValue::ValueType>{
            .handleLoading = false,
            .whenData =
                [this](const std::shared_ptr<const ToggleLectureCompletionResponse> &answer) {
                    if (answer) SnackBars::showSuccessSnackBar(this, answer->message);
                }});

    m_details = m_container.listen(
        courseDetailsNotifierProvider(m_slug),
        [this](const CourseDetailsState *previous, const CourseDetailsState &details) {
            apply(details);
            // A course that arrives later starts its video, once.
            if (previous != nullptr && !(previous->course == details.course)) startCourseVideo(details.course);
        },
        true);

    // The course video, with its qualities, once the page is up.
    QTimer::singleShot(0, this, [this] {
        const CourseDetailsState details = m_container.read(courseDetailsNotifierProvider(m_slug));
        const std::shared_ptr<const Course> *course = details.course.valueOrNull();
        if (!details.course.isLoading() && course && *course && (*course)->hasVideo())
            (void)playVideo(*(*course)->videoCover, std::nullopt, qualitiesAsText((*course)->qualities));
    });
}

CourseViewingScreen::~CourseViewingScreen() {
    // Nothing the playback tells while it goes reaches the half-gone screen.
    m_session->disconnect(this);
    // The tracker lets the player go (and reports) before the player goes.
    m_tracker.reset();
    m_details.reset();
    m_completion.reset();
    m_session.reset();
}

QList<ViewingLessonRow *> CourseViewingScreen::rows() const {
    QList<ViewingLessonRow *> shown;
    for (const QPointer<ViewingLessonRow> &row : m_rows)
        if (row) shown << row.data();
    return shown;
}

// The source steps:
// 1. the source asked for already is not asked for again, unless to seek;
// 2. it becomes the current source, with its qualities;
// 3. the chip keeps its label when the new qualities have it, else takes
//    the first one, or "Auto" (in the interface's language) without any;
//    a kept label plays under its own address, and a new one names the
//    address asked for where the map has it;
// 4. a lecture id makes its row the current one;
// 5. the cover and spinner show while it is prepared;
// 6. the playback session opens it (at seekTo), a stored file through the
//    loopback stream server, and
// 7. once open, it shows, plays and counts for the watch time; a source
//    that cannot be opened shows why, with Retry.
// A newer request makes an older one give way after its next wait.
QCoro::Task<void> CourseViewingScreen::playVideo(QString url, std::optional<qint64> lectureId,
                                                 std::optional<QualityList> qualityUrls,
                                                 std::optional<std::chrono::milliseconds> seekTo) {
    std::optional<QString> quality = m_session->quality();
    QString source = url;
    if (!qualityUrls || qualityUrls->isEmpty()) {
        quality.reset();
    } else {
        // The chip names what plays. A label kept from the last source
        // plays under its own address (the learner's choice carries over);
        // a new one is the label of the address asked for, where the map
        // has it, else the map's first.
        std::optional<QString> kept;
        std::optional<QString> asked;
        for (const auto &[label, address] : *qualityUrls) {
            if (label == quality && !kept) {
                kept = label;
                source = address;
            }
            if (address == url && !asked) asked = label;
        }
        quality = kept ? kept : asked ? asked : qualityUrls->constFirst().first;
    }
    if (m_session->source() == source && !seekTo) co_return;
    if (lectureId) {
        m_currentLecture = lectureId;
        updateCurrentRow();
    }
    QCoro::Task<LessonSourceOutcome> opening =
        m_session->open(std::move(source), std::move(qualityUrls), std::move(quality), seekTo);
    co_await std::move(opening);
}

void CourseViewingScreen::showPlaybackState() {
    if (m_session->ready())
        m_videoArea->showVideo();
    else if (m_videoArea->videoShown())
        m_videoArea->showCover();
    if (const std::optional<LessonSourceOutcome> failure = m_session->failure())
        showFailure(*failure);
    else
        m_videoArea->clearFailure();
    updateSpinner();
}

void CourseViewingScreen::showFailure(LessonSourceOutcome outcome) {
    const QPointer<CourseViewingScreen> self(this);
    // Gone from the list: the row offers the download again, the video area
    // no delete button.
    auto showAgain = [self](bool) {
        if (self && self->m_session->failure()) self->showFailure(*self->m_session->failure());
    };
    m_videoArea->showFailure(
        outcome, [self] { if (self) (void)self->m_session->reopen(); },
        unreadableDownloadDeleter(m_container, outcome, m_session->source(), std::move(showAgain)));
}

QCoro::Task<void> CourseViewingScreen::onQualityChanged(QString label, QString url) {
    return m_session->switchQuality(std::move(label), std::move(url));
}

void CourseViewingScreen::apply(const CourseDetailsState &details) {
    if (const std::shared_ptr<const Course> *course = details.course.valueOrNull(); course && *course) {
        m_courseName = shownText((*course)->name);
        updateWindowTitle();
    }
    m_course->setValue(details.course);
    m_lessons->setValue(details.sections);
    updateLayout();
    // Stacked, a failed lessons load sits under the video: its Retry is
    // brought into view, unless the course failed too (by then): its Retry,
    // at the top of the page with no video above it, comes first.
    if (details.sections.isError() || details.course.isError())
        QTimer::singleShot(0, this, [this] {
            AsyncStateView *first = m_course->currentView() == AsyncView::Error ? static_cast<AsyncStateView *>(m_course) : m_lessons;
            if (auto *error = first->findChild<AppErrorWidget *>())
                if (error->isVisible()) m_page->ensureWidgetVisible(error->retryButton(), 16, 16);
        });
    m_courseLoading = details.course.isLoading();
    const std::shared_ptr<const Course> *course = details.course.valueOrNull();
    m_videoArea->setCover(!m_courseLoading && course && *course ? std::optional<QString>((*course)->cover)
                                                                : std::nullopt);
    updateSpinner();
}

void CourseViewingScreen::startCourseVideo(const CourseDetailsState::CourseValue &value) {
    if (m_session->source() || value.isLoading()) return;
    const std::shared_ptr<const Course> *course = value.valueOrNull();
    if (course && *course && (*course)->hasVideo()) (void)playVideo(*(*course)->videoCover);
}

void CourseViewingScreen::updateSpinner() {
    // While a source is prepared; before any source, while the course loads.
    // A source that failed shows its failure instead.
    m_videoArea->setSpinning(!m_session->ready() && !m_session->failure() &&
                             (m_session->source().has_value() || m_courseLoading));
}

// The lesson playing names the window, else the course; before the course
// is loaded the app bar's title does.
void CourseViewingScreen::updateWindowTitle() {
    setWindowTitle(!m_lessonTitle.isEmpty() ? m_lessonTitle : m_courseName);
}

void CourseViewingScreen::updateCurrentRow() {
    for (ViewingLessonRow *row : rows())
        row->setCurrent(m_currentLecture && row->lectureId() == m_currentLecture);
}

void CourseViewingScreen::showFullScreen(bool fullScreen) {
    // The video alone on black: the rest of the page steps aside.
    if (appBar()) appBar()->setVisible(!fullScreen);
    m_downloads->setBannersShown(!fullScreen);
    m_page->setVisible(!fullScreen);
    m_info->setVisible(!fullScreen);
    updateLayout();
}

int CourseViewingScreen::lessonsColumnWidth(int width) {
    return std::clamp(int(width * kLessonsShare), kLessonsMinWidth, kLessonsMaxWidth);
}

void CourseViewingScreen::updateLayout() {
    const int width = m_body->width();
    const int height = m_body->height();
    const bool wide = width >= kWideMinWidth;
    if (wide != m_wide || m_info->parentWidget() == nullptr) {
        m_wide = wide;
        m_mainLayout->removeWidget(m_info);
        m_contentLayout->removeWidget(m_info);
        if (wide) {
            m_info->setContentsMargins(16, 16, 16, 16);
            m_mainLayout->insertWidget(1, m_info);
        } else {
            m_info->setContentsMargins(0, 0, 0, 0);
            m_contentLayout->insertWidget(0, m_info);
        }
        m_info->setVisible(!m_session->fullScreen());
        m_split->setDirection(wide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
        m_split->setStretchFactor(m_mainColumn, wide ? 1 : 0);
        m_split->setStretchFactor(m_page, wide ? 0 : 1);
    }
    if (wide) {
        m_page->setFixedWidth(lessonsColumnWidth(width));
    } else {
        m_page->setMinimumWidth(0);
        m_page->setMaximumWidth(QWIDGETSIZE_MAX);
    }

    // Nothing to play while the course failed to load and no source was
    // asked for: its error view takes the video's place.
    const bool courseFailed = m_course->currentView() == AsyncView::Error;
    m_videoBand->setVisible(m_session->fullScreen() || !(courseFailed && !m_session->source()));

    // Full screen: the video alone, taking the whole screen.
    m_mainLayout->setStretch(m_mainLayout->count() - 1, m_session->fullScreen() ? 0 : 1);
    m_mainLayout->setStretchFactor(m_videoBand, m_session->fullScreen() ? 1 : 0);
    if (m_session->fullScreen()) {
        m_videoBand->setMinimumHeight(0);
        m_videoBand->setMaximumHeight(QWIDGETSIZE_MAX);
        return;
    }
    int band = 0;
    if (wide) {
        // As large as the column allows, leaving the course under it its room.
        const int mainWidth = width - lessonsColumnWidth(width);
        const int room = height - m_info->sizeHint().height();
        band = std::min(mainWidth * 9 / 16, std::max(room, height * 2 / 5));
    } else {
        // The height follows the width, leaving some of the lessons in view.
        band = std::min(width * 9 / 16, height * 3 / 5);
    }
    m_videoBand->setFixedHeight(std::max(band, 0));
}

void CourseViewingScreen::retry() {
    m_container.invalidate(courseDetailsNotifierProvider(m_slug));
}

void CourseViewingScreen::retranslate() {
    const AppLocalizations &texts = AppLocalizations::of(locale());
    m_title->setText(texts.courseViewingScreenAppBarTitle());
    m_reviewsCard->setTitle(texts.courseViewingScreenReviewsActionCardTitle());
    m_questionsCard->setTitle(texts.courseViewingScreenQAndAActionCard());
    m_lessonsHeading->setText(texts.courseDetailsScreenLessonsLabel());
    if (m_instructor) m_instructor->setText(texts.courseViewingScreenCreatedByLabel() + m_instructorName);
}

void CourseViewingScreen::changeEvent(QEvent *event) {
    ScreenFrame::changeEvent(event);
    if (event->type() == QEvent::LocaleChange) retranslate();
}

QWidget *CourseViewingScreen::buildCourse(const std::shared_ptr<const Course> &course) {
    QWidget *box = viewingColumn(4);
    auto *layout = static_cast<QVBoxLayout *>(box->layout());
    QLabel *name = appText(AppTextStyle::workSans20pxSemibold(), box);
    name->setObjectName(QStringLiteral("courseName"));
    QLabel *instructor = appText(AppTextStyle::workSans14pxRegular(), box, {.colour = AppTheme::colors().gray700()});
    instructor->setObjectName(QStringLiteral("courseInstructor"));
    if (course) {
        name->setText(course->name);
        m_instructor = instructor;
        m_instructorName = course->instructor.name;
        instructor->setText(AppLocalizations::of(locale()).courseViewingScreenCreatedByLabel() + m_instructorName);
    }
    layout->addWidget(name);
    layout->addWidget(instructor);
    return box;
}

QWidget *CourseViewingScreen::buildLessons(const QList<std::shared_ptr<const CourseSection>> &sections) {
    m_rows.clear();
    QWidget *box = viewingColumn(8);
    auto *layout = static_cast<QVBoxLayout *>(box->layout());
    // Rows are made as they come into view, so a course of any length opens
    // at once.
    const auto buildEntry = [this](const viewing_items::LessonEntry &entry) -> QWidget * {
        const QString title = viewing_items::numberedTitle(entry.number, entry.lecture->title);
        QWidget *row = nullptr;
        if (entry.quiz)
            row = buildQuizItem(*entry.lecture->assignment);
        else if (entry.lecture->type == LectureType::video)
            row = buildLessonItem(*entry.section, entry.lecture, title);
        else if (entry.lecture->type == LectureType::attachment)
            row = buildAttachmentItem(*entry.section, entry.lecture, title);
        else if (entry.lecture->type == LectureType::zoom)
            row = buildMeetingItem(*entry.lecture, title);
        if (auto *lesson = qobject_cast<ViewingLessonRow *>(row))
            lesson->setCurrent(m_currentLecture && lesson->lectureId() == m_currentLecture);
        m_rows.removeIf([](const QPointer<ViewingLessonRow> &r) { return r.isNull(); });
        return row;
    };
    bool first = true;
    for (const viewing_items::SectionEntries &section : viewing_items::lessonEntries(sections)) {
        const QList<viewing_items::LessonEntry> entries = section.entries;
        layout->addWidget(m_expansion.tile(
            section.section->id, section.section->title, static_cast<int>(entries.size()),
            [buildEntry, entries](int index) { return buildEntry(entries.at(index)); }, first));
        first = false;
    }
    return box;
}

QWidget *CourseViewingScreen::buildLessonItem(const CourseSection &section,
                                              const std::shared_ptr<const CourseLecture> &lecture,
                                              const QString &title) {
    QWidget *card = viewing_items::lessonCard(*lecture, title, buildCheckbox(*lecture, title),
                                              buildDownloadButton(section, *lecture, title));
    std::function<void()> play;
    if (hasText(lecture->videoUrl))
        play = [this, lecture] {
            m_lessonTitle = shownText(lecture->title);
            updateWindowTitle();
            (void)playVideo(*lecture->videoUrl, lecture->id, qualitiesAsText(lecture->qualities));
        };
    auto *row = new ViewingLessonRow(card, std::move(play), lecture->id);
    row->setObjectName(QStringLiteral("lessonRow"));
    m_rows << row;
    return row;
}

QWidget *CourseViewingScreen::buildQuizItem(const LectureAssignment &assignment) {
    auto *row = new ViewingLessonRow(viewing_items::quizCard(assignment.title),
                                     [this, assignment] { openQuiz(assignment); }, std::nullopt);
    row->setObjectName(QStringLiteral("quizRow"));
    m_rows << row;
    return row;
}

QWidget *CourseViewingScreen::buildAttachmentItem(const CourseSection &section,
                                                  const std::shared_ptr<const CourseLecture> &lecture,
                                                  const QString &title) {
    QWidget *card = viewing_items::attachmentCard(title, buildCheckbox(*lecture, title),
                                                  buildDownloadButton(section, *lecture, title));
    const std::optional<QString> url = lecture->attachmentUrl;
    std::function<void()> open;
    if (hasText(url))
        open = [this, url, title] {
            (void)m_container.read(appRouterProvider)
                ->push(QStringLiteral("/course_attachment_preview"), CourseAttachmentPreviewArgs{*url, title});
        };
    auto *row = new ViewingLessonRow(card, std::move(open), lecture->id);
    row->setObjectName(QStringLiteral("attachmentRow"));
    m_rows << row;
    return row;
}

QWidget *CourseViewingScreen::buildMeetingItem(const CourseLecture &lecture, const QString &title) {
    const std::optional<QString> link = lecture.zoom ? lecture.zoom->zoomMeeting : std::nullopt;
    std::function<void()> join;
    if (hasText(link))
        join = [this, link, title] {
            (void)m_container.read(appRouterProvider)
                ->push(QStringLiteral("/course_meeting_webview"), CourseMeetingWebviewArgs{*link, title});
        };
    auto *row = new ViewingLessonRow(viewing_items::meetingCard(title), std::move(join), lecture.id);
    row->setObjectName(QStringLiteral("meetingRow"));
    m_rows << row;
    return row;
}

AppCheckboxButton *CourseViewingScreen::buildCheckbox(const CourseLecture &lecture, const QString &title) {
    const qint64 id = lecture.id;
    auto *checkbox = new AppCheckboxButton(lecture.isCompleted, [this, id](bool) {
        (void)m_container.notifier(courseDetailsNotifierProvider(m_slug)).toggleLectureCompletion(id);
    });
    checkbox->setObjectName(QStringLiteral("completionCheckbox"));
    Accessibility::setName(checkbox, [title](const AppLocalizations &texts) {
        return texts.a11yLessonCompletedCheckbox(title);
    });
    return checkbox;
}

QWidget *CourseViewingScreen::buildDownloadButton(const CourseSection &section, const CourseLecture &lecture,
                                                  const QString &title) {
    return m_downloads->buildDownloadButton(lecture, section.title, title);
}

void CourseViewingScreen::openQuiz(const LectureAssignment &assignment) {
    std::shared_ptr<AppRouter> router = m_container.read(appRouterProvider);
    if (assignment.hasSubmitted.value_or(false)) {
        (void)router->push(QStringLiteral("/review_answers"), assignment.id);
    } else if (assignment.isAvailable(*m_container.read(state::clockProvider))) {
        (void)router->push(QStringLiteral("/quiz"),
                           QuizArgs{assignment.id, assignment.assignmentDuration.value_or(0), assignment.startDate});
    } else {
        SnackBars::showErrorSnackBar(this, AppLocalizations::of(locale()).courseViewingScreenAssignmentNotAvailableMessage());
    }
}

/*
 * Builds the screen where a learner follows a course. A fixed-height black band holds the video
 * area. Below it, a scroll page holds the review and question cards, the course name and
 * instructor, and collapsible sections of lesson rows. The course details provider drives both
 * async views and the cover, and its completion result shows a snack bar. playVideo is the one
 * path to playback: lesson rows, quality switches and the course's own video all go through it,
 * and a request counter lets only the newest request change the screen. The watch time tracker is
 * attached after each successful open, and full screen hides the app bar and page while the band
 * grows.
 */
#include "features/courses/presentation/course_viewing_screen.h"

#include <exception>

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include "core/design_system/app_theme.h"
#include "core/extensions/screen_ref_extension.h"
#include "core/player/media_source.h"
#include "core/routes/app_router.h"
#include "core/services/local_stream_server.h"
#include "core/utils/logger.h"
#include "core/utils/snack_bars.h"
#include "core/widgets/app_app_bar.h"
#include "core/widgets/app_checkbox_button.h"
#include "core/widgets/app_text.h"
#include "core/widgets/soft_shadow_container.h"
#include "features/auth/presentation/session_notifier.h"
#include "features/courses/models/course_discussions_args.h"
#include "features/courses/models/course_attachment_preview_args.h"
#include "features/courses/models/course_meeting_webview_args.h"
#include "features/courses/models/course_reviews_args.h"
#include "features/courses/models/quiz_args.h"
#include "features/courses/models/video_preview.h"
#include "features/courses/presentation/course_details_notifier.h"
#include "features/courses/presentation/video_watch_time_tracker.h"
#include "features/courses/presentation/widgets/download_banner.h"
#include "features/courses/presentation/widgets/lesson_download_button.h"
#include "features/courses/presentation/widgets/lesson_download_controls.h"
#include "features/courses/presentation/viewing/course_action_card.h"
#include "features/courses/presentation/viewing/viewing_lesson_items.h"
#include "features/courses/presentation/viewing/viewing_lesson_row.h"
#include "features/courses/presentation/viewing/viewing_player.h"
#include "features/courses/presentation/viewing/viewing_video_area.h"
#include "generated/l10n/app_localizations.h"
#include "state/clock_provider.h"
#include "state/container.h"

namespace {

// Empty when no one is signed in, which leaves the watermark blank.
QString learnerEmail(const SessionState &session) {
    return session.authData ? session.authData->user.email : QString();
}

// Returned when the screen is gone, so the controls' quality callback always gets a task.
QCoro::Task<void> noQualitySwitch() {
    co_return;
}

// A bare widget with a column layout of the given spacing; callers fetch that layout back through
// layout().
QWidget *viewingColumn(int spacing) {
    auto *box = new QWidget;
    ScreenFrame::columnLayout(box)->setSpacing(spacing);
    return box;
}

// A missing string and an empty string both count as no text, and rows with neither get no action.
bool hasText(const std::optional<QString> &text) {
    return text && !text->isEmpty();
}

} // namespace

CourseViewingScreen::CourseViewingScreen(state::Container &container, const QString &slug, QWidget *parent)
    : ScreenFrame(parent), m_container(container), m_slug(slug),
      m_title(appText(AppTextStyle::workSans16pxSemibold(), nullptr, {.wordWrap = false})),
      m_lessonsHeading(appText(AppTextStyle::workSans16pxSemibold(), nullptr)) {
    setObjectName(QStringLiteral("courseViewingScreen"));
    // The provider holds a factory, and calling it gives this screen its player.
    m_player = container.read(viewingPlayerFactoryProvider)();
    m_downloads = new LessonDownloadControls(container, m_slug, this);
    // Subscribed only to hold this slug's tracker for as long as m_tracker lives; the callback has
    // nothing to do.
    m_tracker = container.listen(videoWatchTimeTrackerProvider(m_slug), [](const state::Unit *, const state::Unit &) {});
    setAppBar(new AppAppBar(container, m_title, true));

    auto *body = new QWidget;
    QVBoxLayout *bodyLayout = columnLayout(body);

    m_videoBand = new QWidget;
    m_videoBand->setObjectName(QStringLiteral("videoBand"));
    QPalette black = m_videoBand->palette();
    black.setColor(QPalette::Window, Qt::black);
    m_videoBand->setPalette(black);
    m_videoBand->setAutoFillBackground(true);
    // Fixed until full screen lifts it; setFullScreen restores the same kVideoBandHeight on the
    // way back.
    m_videoBand->setFixedHeight(kVideoBandHeight);
    auto *bandLayout = new QVBoxLayout(m_videoBand);
    bandLayout->setContentsMargins(0, 0, 0, 0);
    m_videoArea = new ViewingVideoArea(container, m_player.get());
    bandLayout->addWidget(m_videoArea);
    bodyLayout->addWidget(m_videoBand);

    // The cards, the course and the lessons scroll under the video.
    auto *content = viewingColumn(12);
    content->setObjectName(QStringLiteral("viewingContent"));
    auto *contentLayout = static_cast<QVBoxLayout *>(content->layout());
    contentLayout->setContentsMargins(16, 16, 16, 24);

    auto *cards = new QWidget;
    auto *cardsRow = new QHBoxLayout(cards);
    cardsRow->setContentsMargins(0, 0, 0, 0);
    // Reviews open for this slug with writing allowed (true).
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
    // The two cards sit side by side at equal stretch, split by a thin gray vertical line, inside
    // one shadowed container.
    contentLayout->addWidget(new SoftShadowContainer(cards, QMargins(8, 4, 8, 4)));

    // Both async views share one retry, which invalidates this slug's course details.
    const auto onRetry = [this] { retry(); };
    // Starts in loading; the details listener below sets the real value.
    m_course = new AsyncStateWidget<CourseDetailsState::CourseValue::ValueType>(
        CourseDetailsState::CourseValue::loading(),
        [this](const std::shared_ptr<const Course> &course) { return buildCourse(course); }, onRetry);
    m_course->setObjectName(QStringLiteral("courseView"));
    contentLayout->addWidget(m_course);
    m_lessonsHeading->setObjectName(QStringLiteral("lessonsHeading"));
    contentLayout->addWidget(m_lessonsHeading);
    m_lessons = new AsyncStateWidget<CourseDetailsState::SectionsValue::ValueType>(
        CourseDetailsState::SectionsValue::loading(),
        [this](const QList<std::shared_ptr<const CourseSection>> &sections) { return buildLessons(sections); },
        onRetry);
    m_lessons->setObjectName(QStringLiteral("lessonsView"));
    contentLayout->addWidget(m_lessons);
    contentLayout->addStretch(1);

    m_page = new QScrollArea;
    m_page->setObjectName(QStringLiteral("viewingPage"));
    m_page->setWidgetResizable(true);
    m_page->setFrameShape(QFrame::NoFrame);
    // No horizontal scrolling; with widgetResizable set, the content takes the page's width.
    m_page->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_page->setWidget(content);
    bodyLayout->addWidget(m_page, 1);

    setBody(body, ScreenMargins{.side = 0, .top = 0, .bottom = 0}, Scrolling::None);
    // Fills every text for the current locale; changeEvent repeats this whenever the locale
    // changes.
    retranslate();

    // Keeps the video area's watermark on the learner's email.
    m_email = container.listen(
        sessionNotifierProvider.select(learnerEmail),
        [this](const QString *, const QString &email) { m_videoArea->setWatermarkText(email); }, true);

    // Only changes: the answer's message, or the red snack bar of a refusal.
    m_completion = ScreenRefExtension::norvListen(
        this, container,
        courseDetailsNotifierProvider(m_slug).select(
            [](const CourseDetailsState &state) { return state.toggleLectureCompletion; }),
        NorvListenOptions<CourseDetailsState::CompletionValue::ValueType>{
            .handleLoading = false,
            .whenData =
                [this](const std::shared_ptr<const ToggleLectureCompletionResponse> &answer) {
                    // A null answer shows nothing.
                    if (answer) SnackBars::showSuccessSnackBar(this, answer->message);
                }});

    // A call with no previous state only applies the details; the first start of the course video
    // is left to the deferred read below.
    m_details = container.listen(
        courseDetailsNotifierProvider(m_slug),
        [this](const CourseDetailsState *previous, const CourseDetailsState &details) {
            apply(details);
            // A course that arrives later starts its video, once.
            if (previous != nullptr && !(previous->course == details.course)) startCourseVideo(details.course);
        },
        true);

    // The course video, with its qualities, once the page is up.
    QTimer::singleShot(0, this, [this] {
        // Read again once the event loop runs; the course's own video plays with its qualities
        // only if the course has loaded and has a video.
        const CourseDetailsState details = m_container.read(courseDetailsNotifierProvider(m_slug));
        const std::shared_ptr<const Course> *course = details.course.valueOrNull();
        if (!details.course.isLoading() && course && *course && (*course)->hasVideo())
            (void)playVideo(*(*course)->videoCover, std::nullopt, qualitiesAsText((*course)->qualities));
    });
}

CourseViewingScreen::~CourseViewingScreen() {
    // The tracker lets the player go (and reports) before the player goes.
    m_tracker.reset();
    // The subscriptions go next, so no listener calls into the screen while it is torn down.
    m_details.reset();
    m_completion.reset();
    m_email.reset();
    // The player goes before the surface under it: the surface frees its
    // renderer while the player closes.
    m_player->disconnect(this);
    m_player.reset();
}

// Rows can be destroyed after they were built; their guarded pointers then read null and are
// skipped.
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
//    the first one, or "Auto" without any;
// 4. a lecture id makes its row the current one;
// 5. the cover and spinner show while it is prepared;
// 6. a stored file plays through the loopback stream server;
// 7. it opens (at seekTo), and
// 8. once open, it shows, plays and counts for the watch time.
// A newer request makes an older one give way after its next wait.
QCoro::Task<void> CourseViewingScreen::playVideo(QString url, std::optional<qint64> lectureId,
                                                 std::optional<QualityList> qualityUrls,
                                                 std::optional<std::chrono::milliseconds> seekTo) {
    // Step 1: the same URL without a seek position returns at once; a quality switch always passes
    // a position and so goes on.
    if (m_currentUrl == url && !seekTo) co_return;
    m_currentUrl = url;
    m_qualities = std::move(qualityUrls);
    // Example for step 3: the label "720p" with new qualities [("480p",a),("720p",b)] stays
    // "720p"; with [("1080p",c)] it becomes "1080p"; with none it becomes kAutoLabel.
    if (!m_qualities || m_qualities->isEmpty()) {
        m_qualityLabel = kAutoLabel;
    } else {
        bool known = false;
        for (const auto &[label, address] : *m_qualities)
            known = known || label == m_qualityLabel;
        if (!known) m_qualityLabel = m_qualities->constFirst().first;
    }
    // Without a lecture id the current row stays as it was.
    if (lectureId) {
        m_currentLecture = lectureId;
        updateCurrentRow();
    }

    const QPointer<CourseViewingScreen> self(this);
    // Example: tapping lesson A and then lesson B gives requests 1 and 2; when A's open finishes,
    // latest() is false, so it returns without showing A.
    const std::uint64_t request = ++m_request;
    m_preparing = true;
    setReady(false);
    // Whether the screen is still there and this is its latest request.
    auto latest = [&] { return self && self->m_request == request; };
    // Clears m_preparing only for the latest request; the spinner then stays up while ready is
    // false and a URL is current.
    auto finish = [&] {
        if (!latest()) return;
        m_preparing = false;
        updateSpinner();
    };

    QString playable = url;
    if (!isWebAddress(url)) {
        std::shared_ptr<LocalStreamServer> server = m_container.read(localStreamServerProvider);
        bool started = true;
        try {
            QCoro::Task<void> starting = server->start();
            co_await std::move(starting);
        } catch (const std::exception &error) {
            Logger::e(QStringLiteral("CourseViewingScreen: the stream server did not start: %1")
                          .arg(QString::fromUtf8(error.what())));
            started = false;
        }
        // The screen may be gone, or a newer request may have taken over, during the server start.
        if (!started || !latest()) {
            finish();
            co_return;
        }
        playable = server->streamUrl(url);
    }

    QCoro::Task<bool> opening = m_player->open(playable, seekTo);
    const bool opened = co_await std::move(opening);
    if (!latest() || !opened) {
        finish();
        co_return;
    }
    // Runs before setReady, so m_preparing is already false when the spinner is recomputed.
    finish();
    setReady(true);
    m_player->play();
    // The tracker is attached only after a successful open, once for each opened source.
    m_container.notifier(videoWatchTimeTrackerProvider(m_slug)).attach(m_player.get());
}

QCoro::Task<void> CourseViewingScreen::onQualityChanged(QString label, QString url) {
    // The position is taken before reopening so the new quality seeks to it; the current lecture
    // and qualities carry over unchanged.
    const std::chrono::milliseconds position = m_player->position();
    m_qualityLabel = label;
    co_await playVideo(url, m_currentLecture, m_qualities, position);
}

void CourseViewingScreen::apply(const CourseDetailsState &details) {
    // Both async views take their values straight from the state; the cover is set only for a
    // loaded, non-null course.
    m_course->setValue(details.course);
    m_lessons->setValue(details.sections);
    m_courseLoading = details.course.isLoading();
    const std::shared_ptr<const Course> *course = details.course.valueOrNull();
    m_videoArea->setCover(!m_courseLoading && course && *course ? std::optional<QString>((*course)->cover)
                                                                : std::nullopt);
    updateSpinner();
}

void CourseViewingScreen::startCourseVideo(const CourseDetailsState::CourseValue &value) {
    // Does nothing once any source has been asked for, or while the course is still loading.
    if (m_currentUrl || value.isLoading()) return;
    const std::shared_ptr<const Course> *course = value.valueOrNull();
    // Unlike the deferred first play, this passes no lecture id or qualities, so the chip falls
    // back to kAutoLabel.
    if (course && *course && (*course)->hasVideo()) (void)playVideo(*(*course)->videoCover);
}

void CourseViewingScreen::setReady(bool ready) {
    // Each ready builds a fresh set of options, so the controls get the current qualities and
    // label.
    if (ready) {
        const QPointer<CourseViewingScreen> self(this);
        CustomVideoControlsOptions options;
        options.qualities = m_qualities;
        options.qualityLabel = m_qualityLabel;
        options.onQualityChanged = [self](QString label, QString url) {
            return self ? self->onQualityChanged(std::move(label), std::move(url)) : noQualitySwitch();
        };
        options.onFullscreenChanged = [self](bool fullScreen) {
            if (self) self->setFullScreen(fullScreen);
        };
        m_videoArea->showVideo(std::move(options));
    } else if (m_videoArea->videoShown()) {
        // Becoming not ready swaps back to the cover only when the video was showing.
        m_videoArea->showCover();
    }
    // readyChanged fires only on a real change, but the spinner is recomputed every time.
    const bool changed = ready != m_ready;
    m_ready = ready;
    updateSpinner();
    if (changed) emit readyChanged(ready);
}

// Example: before any URL with the course loaded the spinner is off; once a URL is asked for and
// not yet open, it spins.
void CourseViewingScreen::updateSpinner() {
    // While a source is prepared, or has failed to open; before any source,
    // while the course loads.
    m_videoArea->setSpinning(!m_ready && (m_currentUrl.has_value() || m_courseLoading));
}

void CourseViewingScreen::updateCurrentRow() {
    // Marks each row whose lecture id matches; with no current lecture every row is cleared.
    for (ViewingLessonRow *row : rows())
        row->setCurrent(m_currentLecture && row->lectureId() == m_currentLecture);
}

void CourseViewingScreen::setFullScreen(bool fullScreen) {
    if (fullScreen == m_fullScreen) return;
    m_fullScreen = fullScreen;
    // Checked because appBar() may be null.
    if (appBar()) appBar()->setVisible(!fullScreen);
    m_page->setVisible(!fullScreen);
    if (fullScreen) {
        // Full screen drops the fixed height and gives the band stretch 1 in the body's column, so
        // it takes the space freed by the hidden page.
        m_videoBand->setMinimumHeight(0);
        m_videoBand->setMaximumHeight(QWIDGETSIZE_MAX);
        static_cast<QVBoxLayout *>(m_videoBand->parentWidget()->layout())->setStretchFactor(m_videoBand, 1);
    } else {
        static_cast<QVBoxLayout *>(m_videoBand->parentWidget()->layout())->setStretchFactor(m_videoBand, 0);
        // Leaving full screen restores stretch 0 and the fixed band height.
        m_videoBand->setFixedHeight(kVideoBandHeight);
    }
}

void CourseViewingScreen::retry() {
    // Invalidates this slug's course details; the details listener receives whatever state
    // follows.
    m_container.invalidate(courseDetailsNotifierProvider(m_slug));
}

void CourseViewingScreen::retranslate() {
    const AppLocalizations &texts = AppLocalizations::of(locale());
    m_title->setText(texts.courseViewingScreenAppBarTitle());
    m_reviewsCard->setTitle(texts.courseViewingScreenReviewsActionCardTitle());
    m_questionsCard->setTitle(texts.courseViewingScreenQAndAActionCard());
    m_lessonsHeading->setText(texts.courseDetailsScreenLessonsLabel());
    // The instructor label is set only after buildCourse ran with a course; the stored name lets
    // the text be rebuilt in the new language.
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
    // A null course leaves both labels empty and does not set m_instructor.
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
    // A rebuild starts a fresh list of tracked rows.
    m_rows.clear();
    QWidget *box = viewingColumn(8);
    auto *layout = static_cast<QVBoxLayout *>(box->layout());
    // Rows are made as they come into view, so a course of any length opens
    // at once.
    const auto buildEntry = [this](const viewing_items::LessonEntry &entry) -> QWidget * {
        // Each row is made on demand by its section tile; the row type follows the quiz flag
        // first, then the lecture type.
        const QString title = viewing_items::numberedTitle(entry.number, entry.lecture->title);
        // A lecture of any other type leaves the row null.
        QWidget *row = nullptr;
        if (entry.quiz)
            row = buildQuizItem(*entry.lecture->assignment);
        else if (entry.lecture->type == LectureType::video)
            row = buildLessonItem(*entry.section, entry.lecture, title);
        else if (entry.lecture->type == LectureType::attachment)
            row = buildAttachmentItem(*entry.section, entry.lecture, title);
        else if (entry.lecture->type == LectureType::zoom)
            row = buildMeetingItem(*entry.lecture, title);
        // A new row takes the current mark at once, since updateCurrentRow only reaches rows that
        // already exist.
        if (auto *lesson = qobject_cast<ViewingLessonRow *>(row))
            lesson->setCurrent(m_currentLecture && lesson->lectureId() == m_currentLecture);
        // Pruned on every build, so m_rows keeps only rows that are still alive.
        m_rows.removeIf([](const QPointer<ViewingLessonRow> &r) { return r.isNull(); });
        return row;
    };
    // Only the first section's tile is passed true as its last argument.
    bool first = true;
    for (const viewing_items::SectionEntries &section : viewing_items::lessonEntries(sections)) {
        // Copied into the tile's builder, so the builder stays valid after this call returns.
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
    // The card carries this lecture's completion checkbox and download button.
    QWidget *card = viewing_items::lessonCard(*lecture, title, buildCheckbox(*lecture),
                                              buildDownloadButton(section, *lecture, title));
    std::function<void()> play;
    // A lecture without a video URL gets a row with no play action.
    if (hasText(lecture->videoUrl))
        play = [this, lecture] { (void)playVideo(*lecture->videoUrl, lecture->id, qualitiesAsText(lecture->qualities)); };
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
    QWidget *card = viewing_items::attachmentCard(title, buildCheckbox(*lecture),
                                                  buildDownloadButton(section, *lecture, title));
    // The URL is copied into the action, which pushes the attachment preview with it and the
    // numbered title.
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
    // A lecture without zoom data or without a meeting link gives a row with no join action.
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

AppCheckboxButton *CourseViewingScreen::buildCheckbox(const CourseLecture &lecture) {
    const qint64 id = lecture.id;
    // Any toggle asks the details notifier to toggle this lecture's completion by its id.
    auto *checkbox = new AppCheckboxButton(lecture.isCompleted, [this, id](bool) {
        (void)m_container.notifier(courseDetailsNotifierProvider(m_slug)).toggleLectureCompletion(id);
    });
    checkbox->setObjectName(QStringLiteral("completionCheckbox"));
    return checkbox;
}

QWidget *CourseViewingScreen::buildDownloadButton(const CourseSection &section, const CourseLecture &lecture,
                                                  const QString &title) {
    // Built by the shared download controls, given the section title and the row title.
    return m_downloads->buildDownloadButton(lecture, section.title, title);
}

void CourseViewingScreen::openQuiz(const LectureAssignment &assignment) {
    std::shared_ptr<AppRouter> router = m_container.read(appRouterProvider);
    // In order: a submitted quiz opens its answers, an available one opens the quiz with its
    // duration (0 when none) and start date, and otherwise an error snack bar shows.
    if (assignment.hasSubmitted.value_or(false)) {
        (void)router->push(QStringLiteral("/review_answers"), assignment.id);
    } else if (assignment.isAvailable(*m_container.read(state::clockProvider))) {
        (void)router->push(QStringLiteral("/quiz"),
                           QuizArgs{assignment.id, assignment.assignmentDuration.value_or(0), assignment.startDate});
    } else {
        SnackBars::showErrorSnackBar(this, AppLocalizations::of(locale()).courseViewingScreenAssignmentNotAvailableMessage());
    }
}

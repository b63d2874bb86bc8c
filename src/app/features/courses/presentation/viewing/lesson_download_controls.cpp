#include "features/courses/presentation/viewing/lesson_download_controls.h"

#include <QEvent>
#include <QWidget>

#include "core/utils/snack_bars.h"
#include "generated/l10n/app_localizations.h"
#include "core/widgets/app_app_bar.h"
#include "features/courses/models/course_section.h"
#include "features/courses/presentation/details/course_details_notifier.h"
#include "features/courses/presentation/viewing/download_banner.h"
#include "features/courses/presentation/viewing/lesson_download_button.h"
#include "features/profile/presentation/downloads_notifier.h"

namespace {

// Fixed English in both languages.
const QString kLessonAlreadyDownloaded = QStringLiteral("Already downloaded");

// Why a download ended, in the interface's language.
QString downloadFailureText(const AppLocalizations &texts, LessonDownloadOutcome outcome)
{
    switch (outcome) {
    case LessonDownloadOutcome::notEnoughSpace: return texts.commonNotEnoughSpaceToDownload();
    case LessonDownloadOutcome::timedOut: return texts.commonDownloadTimedOut();
    case LessonDownloadOutcome::connectionLost: return texts.commonDownloadConnectionLost();
    case LessonDownloadOutcome::refused: return texts.commonDownloadRefused();
    case LessonDownloadOutcome::libraryMissing: return texts.commonDownloadLibraryMissing();
    default: return texts.courseViewingScreenDownloadFailedMessage();
    }
}

} // namespace

LessonDownloadControls::LessonDownloadControls(state::Container &container, QString courseSlug, QWidget *screen)
    : QObject(screen), m_container(container), m_courseSlug(std::move(courseSlug)), m_screen(screen)
{
    if (screen != nullptr)
        screen->installEventFilter(this);
    m_courseWatch = m_container.listen(
        courseDetailsNotifierProvider(m_courseSlug).select([](const CourseDetailsState &state) {
            return state.course.hasValue() && state.course.value() != nullptr;
        }),
        [this](const bool *, const bool &loaded) {
            m_courseLoaded = loaded;
            enableButtons();
        },
        true);
}

void LessonDownloadControls::enableButtons()
{
    std::erase_if(m_buttons, [](const auto &made) { return made.first.isNull(); });
    for (const auto &[button, hasFile] : m_buttons)
        button->setEnabled(hasFile && m_courseLoaded);
}

LessonDownloadControls::~LessonDownloadControls()
{
    m_courseWatch.reset();
    delete m_banner;
}

LessonDownloadButton *LessonDownloadControls::buildDownloadButton(const CourseLecture &lecture,
                                                                  const QString &sectionTitle,
                                                                  const QString &numberedTitle, QWidget *parent)
{
    QString type;
    std::optional<QString> url;
    if (lecture.type == LectureType::video) {
        type = QStringLiteral("video");
        url = lecture.originalUrl;
    } else if (lecture.type == LectureType::attachment) {
        type = QStringLiteral("attachment");
        url = lecture.attachmentUrl;
    } else {
        return nullptr;
    }
    // What the click needs of the lecture, copied: the row's lecture may be
    // replaced (a completion toggle) while the button lives.
    const qint64 lectureId = lecture.id;
    const std::optional<QString> duration = lecture.duration;
    auto onClicked = [this, lectureId, duration, sectionTitle, numberedTitle, type, url] {
        CourseLecture copy;
        copy.id = lectureId;
        copy.duration = duration;
        downloadLesson(copy, sectionTitle, numberedTitle, type, url);
    };
    auto *button = new LessonDownloadButton(m_container, lectureId, onClicked, parent);
    button->setObjectName(QStringLiteral("download_%1").arg(lectureId));
    button->setLessonTitle(numberedTitle);
    // Without a file there is nothing to download, and without the course's
    // details nothing to list it under: shown as unavailable.
    m_buttons.emplace_back(button, url && !url->isEmpty());
    button->setEnabled(m_buttons.back().second && m_courseLoaded);
    return button;
}

void LessonDownloadControls::downloadLesson(const CourseLecture &lecture, const QString &sectionTitle,
                                            const QString &numberedTitle, const QString &type,
                                            const std::optional<QString> &url)
{
    if (!url || url->isEmpty())
        return;
    try {
        if (m_container.notifier(downloadsNotifierProvider).isLectureDownloaded(lecture.id)) {
            SnackBars::showSuccessSnackBar(m_screen, kLessonAlreadyDownloaded);
            return;
        }
        const auto details = courseDetailsNotifierProvider(m_courseSlug);
        if (!m_container.exists(details))
            return;
        const CourseDetailsState state = m_container.read(details);
        if (!state.course.hasValue() || state.course.value() == nullptr)
            return;
        const std::shared_ptr<const Course> course = state.course.value();

        LessonDownloadRequest request;
        request.courseSlug = m_courseSlug;
        request.courseName = course->name;
        request.coverImage = course->cover;
        request.lectureId = lecture.id;
        request.numberedTitle = numberedTitle;
        request.sectionTitle = sectionTitle;
        request.type = type;
        request.url = *url;
        request.duration = lecture.duration;
        (void)run(this, m_container.read(lessonDownloaderProvider), std::move(request));
    } catch (const std::exception &) {
        // A state that cannot be read starts nothing.
    }
}

QCoro::Task<> LessonDownloadControls::run(QPointer<LessonDownloadControls> self,
                                          std::shared_ptr<LessonDownloader> downloader, LessonDownloadRequest request)
{
    const QString title = request.numberedTitle;
    const qint64 lectureId = request.lectureId;
    auto onStarted = [self, title, lectureId] {
        if (self)
            self->showDownloadBanner(title, lectureId);
    };
    QCoro::Task<LessonDownloadOutcome> download = downloader->download(std::move(request), onStarted);
    const LessonDownloadOutcome outcome = co_await std::move(download);
    // The screen is gone: the download still ended and was listed.
    if (!self)
        co_return;
    switch (outcome) {
    case LessonDownloadOutcome::alreadyDownloaded:
        SnackBars::showSuccessSnackBar(self->m_screen, kLessonAlreadyDownloaded);
        break;
    case LessonDownloadOutcome::alreadyRunning:
        break;
    case LessonDownloadOutcome::downloaded:
        self->hideDownloadBanner();
        SnackBars::showSuccessSnackBar(
            self->m_screen, AppLocalizations::of(self->m_screen->locale()).courseViewingScreenDownloadedSuccessfullyMessage());
        break;
    case LessonDownloadOutcome::failed:
        self->hideDownloadBanner();
        SnackBars::showErrorSnackBar(
            self->m_screen, AppLocalizations::of(self->m_screen->locale()).courseViewingScreenDownloadFailedMessage());
        break;
    case LessonDownloadOutcome::notEnoughSpace:
    case LessonDownloadOutcome::timedOut:
    case LessonDownloadOutcome::connectionLost:
    case LessonDownloadOutcome::refused:
    case LessonDownloadOutcome::libraryMissing: {
        self->hideDownloadBanner();
        const QLocale locale = self->m_screen ? self->m_screen->locale() : QLocale();
        SnackBars::showErrorSnackBar(self->m_screen, downloadFailureText(AppLocalizations::of(locale), outcome));
        break;
    }
    }
}

void LessonDownloadControls::showDownloadBanner(const QString &numberedTitle, qint64 lectureId)
{
    m_waiting.emplace_back(numberedTitle, lectureId);
    if (m_banner.isNull())
        showNextBanner();
}

void LessonDownloadControls::hideDownloadBanner()
{
    if (m_banner.isNull())
        return;
    m_banner->hide();
    m_banner->deleteLater();
    m_banner = nullptr;
    showNextBanner();
}

void LessonDownloadControls::showNextBanner()
{
    if (m_waiting.empty() || m_screen.isNull())
        return;
    const auto [title, lectureId] = m_waiting.front();
    m_waiting.pop_front();
    // Over the window, so that it stays above the pages.
    m_banner = new DownloadBanner(m_container, title, lectureId, [this] { hideDownloadBanner(); },
                                  m_screen->window());
    m_banner->setLocale(m_screen->locale());
    m_banner->setLayoutDirection(m_screen->layoutDirection());
    placeBanner();
    m_banner->show();
    m_banner->raise();
}

void LessonDownloadControls::placeBanner()
{
    if (m_banner.isNull() || m_screen.isNull())
        return;
    QWidget *window = m_screen->window();
    // Under the screen's app bar, across the screen's width.
    int top = 0;
    if (auto *bar = m_screen->findChild<AppAppBar *>(); bar != nullptr && bar->isVisible())
        top = bar->mapTo(m_screen, QPoint(0, bar->height())).y();
    const QPoint origin = window == m_screen.data() ? QPoint(0, top) : m_screen->mapTo(window, QPoint(0, top));
    const int height = m_banner->sizeHint().height();
    m_banner->setGeometry(origin.x(), origin.y(), m_screen->width(), height);
}

bool LessonDownloadControls::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_screen && (event->type() == QEvent::Resize || event->type() == QEvent::Move ||
                                event->type() == QEvent::Show || event->type() == QEvent::LayoutRequest))
        placeBanner();
    return QObject::eventFilter(watched, event);
}

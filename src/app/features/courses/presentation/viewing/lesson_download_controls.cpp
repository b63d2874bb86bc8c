/*
 * Runs a screen's lesson downloads. It builds each row's download button, starts a download when
 * one is clicked, and shows one banner at a time while queuing the rest. A button is enabled only
 * while its lecture has a file and the course's details hold a course, which a listener tracks. A
 * click reads the details, builds a LessonDownloadRequest and hands it to the downloader inside a
 * coroutine. The downloader's start callback queues a banner, and the outcome hides the current
 * banner and shows a snack bar. The banner area is parented to the screen, and shows only while a
 * banner exists and banners are allowed.
 */
#include "features/courses/presentation/viewing/lesson_download_controls.h"

#include <QVBoxLayout>
#include <QWidget>

#include "core/utils/snack_bars.h"
#include "generated/l10n/app_localizations.h"
#include "features/courses/models/course_section.h"
#include "features/courses/presentation/details/course_details_notifier.h"
#include "features/courses/presentation/viewing/download_banner.h"
#include "features/courses/presentation/viewing/lesson_download_button.h"
#include "features/profile/presentation/downloads_notifier.h"

namespace {

// Why a download ended, in the interface's language.
QString downloadFailureText(const AppLocalizations &texts, LessonDownloadOutcome outcome)
{
    // Any outcome without its own text, for example failed, gets the general download failure
    // message.
    switch (outcome) {
    case LessonDownloadOutcome::notEnoughSpace: return texts.commonNotEnoughSpaceToDownload();
    case LessonDownloadOutcome::timedOut: return texts.commonDownloadTimedOut();
    case LessonDownloadOutcome::connectionLost: return texts.commonDownloadConnectionLost();
    case LessonDownloadOutcome::refused: return texts.commonDownloadRefused();
    default: return texts.courseViewingScreenDownloadFailedMessage();
    }
}

} // namespace

LessonDownloadControls::LessonDownloadControls(state::Container &container, QString courseSlug, QWidget *screen)
    : QObject(screen), m_container(container), m_courseSlug(std::move(courseSlug)), m_screen(screen)
{
    // The screen lays it out (its header, under the app bar): a banner
    // takes its own room and covers nothing.
    m_bannerArea = new QWidget(screen);
    m_bannerArea->setObjectName(QStringLiteral("downloadBannerArea"));
    auto *column = new QVBoxLayout(m_bannerArea);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_bannerArea->hide();
    m_courseWatch = m_container.listen(
        courseDetailsNotifierProvider(m_courseSlug).select([](const CourseDetailsState &state) {
            // Loaded means the course value is present and not null; a value still loading or null
            // counts as not loaded.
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
    // Buttons already destroyed leave null pointers, which are dropped before the rest are enabled
    // or disabled.
    std::erase_if(m_buttons, [](const auto &made) { return made.first.isNull(); });
    for (const auto &[button, hasFile] : m_buttons)
        button->setEnabled(hasFile && m_courseLoaded);
}

LessonDownloadControls::~LessonDownloadControls()
{
    // The course listener is stopped first, so it cannot call enableButtons while the controls are
    // being torn down. Deleting the banner does nothing when none is shown.
    m_courseWatch.reset();
    delete m_banner;
}

LessonDownloadButton *LessonDownloadControls::buildDownloadButton(const CourseLecture &lecture,
                                                                  const QString &sectionTitle,
                                                                  const QString &numberedTitle, QWidget *parent)
{
    QString type;
    std::optional<QString> url;
    // Only video and attachment lectures get a button, with their own URL field; any other type
    // returns null, which callers must handle.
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
    // The click rebuilds a minimal CourseLecture holding only the id and duration, the only
    // lecture fields downloadLesson reads.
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
    // Checked again here, although a button without a file is disabled.
    if (!url || url->isEmpty())
        return;
    try {
        // A lecture that is already downloaded only gets the success message; no request is made.
        if (m_container.notifier(downloadsNotifierProvider).isLectureDownloaded(lecture.id)) {
            SnackBars::showSuccessSnackBar(
                m_screen, AppLocalizations::of(m_screen->locale()).courseViewingScreenAlreadyDownloadedMessage());
            return;
        }
        const auto details = courseDetailsNotifierProvider(m_courseSlug);
        if (!m_container.exists(details))
            return;
        const CourseDetailsState state = m_container.read(details);
        // With no details or no course there is no name or cover for the request, so nothing
        // starts and no message is shown.
        if (!state.course.hasValue() || state.course.value() == nullptr)
            return;
        const std::shared_ptr<const Course> course = state.course.value();

        // The course's name and cover come from the details read just above, and the lecture's
        // fields from the click.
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
    // The banner is queued only if the controls still exist when the downloader reports that it
    // has started.
    auto onStarted = [self, title, lectureId] {
        if (self)
            self->showDownloadBanner(title, lectureId);
    };
    QCoro::Task<LessonDownloadOutcome> download = downloader->download(std::move(request), onStarted);
    const LessonDownloadOutcome outcome = co_await std::move(download);
    // The screen is gone: the download still ended and was listed.
    if (!self)
        co_return;
    // alreadyRunning shows nothing. Every finished download hides the banner shown now and moves
    // to the next one waiting.
    switch (outcome) {
    case LessonDownloadOutcome::alreadyDownloaded:
        SnackBars::showSuccessSnackBar(
            self->m_screen, AppLocalizations::of(self->m_screen->locale()).courseViewingScreenAlreadyDownloadedMessage());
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
    case LessonDownloadOutcome::refused: {
        self->hideDownloadBanner();
        // Falls back to the default locale if the screen is gone.
        const QLocale locale = self->m_screen ? self->m_screen->locale() : QLocale();
        SnackBars::showErrorSnackBar(self->m_screen, downloadFailureText(AppLocalizations::of(locale), outcome));
        break;
    }
    }
}

void LessonDownloadControls::showDownloadBanner(const QString &numberedTitle, qint64 lectureId)
{
    // Queued behind the banner already shown. If two downloads start, the first is shown and the
    // second waits until the first is dismissed or finished.
    m_waiting.emplace_back(numberedTitle, lectureId);
    if (m_banner.isNull())
        showNextBanner();
}

void LessonDownloadControls::hideDownloadBanner()
{
    if (m_banner.isNull())
        return;
    // deleteLater defers deletion, since this can run from the banner's own dismiss button. The
    // pointer is cleared at once so that showNextBanner sees no banner.
    m_banner->hide();
    m_banner->deleteLater();
    m_banner = nullptr;
    showNextBanner();
    updateBannerArea();
}

void LessonDownloadControls::setBannersShown(bool shown)
{
    // The choice is kept, so banners shown later follow it as well.
    m_bannersShown = shown;
    updateBannerArea();
}

void LessonDownloadControls::showNextBanner()
{
    // With nothing waiting, or the screen or area gone, it returns and leaves the queue as it is.
    if (m_waiting.empty() || m_screen.isNull() || m_bannerArea.isNull())
        return;
    const auto [title, lectureId] = m_waiting.front();
    m_waiting.pop_front();
    // Dismiss hides this banner and brings on the next one waiting.
    m_banner = new DownloadBanner(m_container, title, lectureId, [this] { hideDownloadBanner(); }, m_bannerArea);
    m_bannerArea->layout()->addWidget(m_banner);
    m_banner->show();
    updateBannerArea();
}

void LessonDownloadControls::updateBannerArea()
{
    // The area takes room only while a banner exists and banners are allowed.
    if (!m_bannerArea.isNull())
        m_bannerArea->setVisible(!m_banner.isNull() && m_bannersShown);
}

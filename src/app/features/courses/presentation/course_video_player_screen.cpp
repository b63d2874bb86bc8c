/*
 * Builds a full-page video player. One grid cell on a black body stacks an aspect-ratio box, which
 * holds the video layer and watermark, and a spinner layer above it; a round back button is placed
 * by hand in the top-left corner. The watermark text follows the signed-in email. initController
 * opens a source through the player, first routing non-web sources through the local stream
 * server, and each call bumps a counter so that a late older open gives way. Once a source is
 * open, setReady builds fresh overlay controls and hides the spinner. A quality change reopens the
 * new URL at the current position.
 */
#include "features/courses/presentation/course_video_player_screen.h"

#include <exception>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPalette>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/design_system/app_theme.h"
#include "core/modules/module_loader.h"
#include "core/player/custom_video_controls.h"
#include "core/player/media_source.h"
#include "core/player/video_player.h"
#include "core/player/video_surface.h"
#include "core/routes/app_router.h"
#include "core/services/downloads_folder.h"
#include "core/services/local_stream_server.h"
#include "core/utils/logger.h"
#include "core/widgets/app_icon.h"
#include "core/widgets/aspect_ratio_box.h"
#include "core/widgets/floating_watermark.h"
#include "core/widgets/spinners.h"
#include "features/auth/presentation/session_notifier.h"
#include "generated/l10n/app_localizations.h"
#include "state/container.h"

namespace {

constexpr int kBackInset = 16;
constexpr int kBackSize = 40;

void paintBlack(QWidget *widget) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, Qt::black);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

// The label the settings chip starts with: the first quality's, except
// when there is none or it is the automatic one.
QString startLabel(const std::optional<CourseVideoPlayerScreen::Qualities> &qualities) {
    // Example: qualities [("720p", url)] start at "720p"; [("auto", url)], an empty list, or no
    // list start at the localized automatic label.
    if (!qualities || qualities->isEmpty() || qualities->constFirst().first == QLatin1String("auto"))
        return AppLocalizations::current().commonAuto();
    return qualities->constFirst().first;
}

QString signedInEmail(const SessionState &session) {
    // Without auth data the watermark text is empty.
    return session.authData ? session.authData->user.email : QString();
}

// Returned when the screen is gone, so the quality callback still hands back a task.
QCoro::Task<void> nothingToDo() {
    co_return;
}

} // namespace

CourseVideoPlayerScreen::CourseVideoPlayerScreen(state::Container &container, const QString &url,
                                                 const std::optional<Qualities> &qualities, QWidget *parent)
    : ScreenFrame(parent), m_container(container), m_url(url), m_qualities(qualities),
      m_qualityLabel(startLabel(qualities)) {
    setObjectName(QStringLiteral("courseVideoPlayerScreen"));
    VideoPlayerOptions options;
    options.downloadsFolder = container.read(downloadsFolderProvider);
    options.modules = container.read(appModulesProvider);
    m_player = std::make_unique<VideoPlayer>(options);
    // Each reported size change recomputes the box's ratio.
    connect(m_player.get(), &VideoPlayer::videoSizeChanged, this, [this] { updateRatio(); });

    auto *body = new QWidget;
    paintBlack(body);
    auto *layers = new QGridLayout(body);
    layers->setContentsMargins(0, 0, 0, 0);

    // The surface is shown from the start, under the spinner: the player
    // loads a file only once a surface has its GL context.
    m_videoLayer = new QWidget;
    paintBlack(m_videoLayer);
    auto *videoLayers = new QGridLayout(m_videoLayer);
    videoLayers->setContentsMargins(0, 0, 0, 0);
    m_surface = new VideoSurface(m_player.get());
    videoLayers->addWidget(m_surface, 0, 0);

    // The watermark is given the video layer and the box is given the watermark, so the box sizes
    // the whole stack to the video's ratio.
    m_watermark = new FloatingWatermark(container, QString(), m_videoLayer, kWatermarkInterval);
    m_box = new AspectRatioBox(m_watermark, kDefaultRatio);
    layers->addWidget(m_box, 0, 0);

    m_loading = new QWidget;
    m_loading->setObjectName(QStringLiteral("videoLoading"));
    paintBlack(m_loading);
    auto *loadingLayout = new QVBoxLayout(m_loading);
    loadingLayout->addWidget(new RingSpinner(36, AppTheme::primary(), 4, 1000), 0, Qt::AlignCenter);
    // Added to the same cell after the box, it covers the video until setReady hides it.
    layers->addWidget(m_loading, 0, 0);

    auto *back = new QToolButton(body);
    back->setObjectName(QStringLiteral("videoBackButton"));
    back->setFixedSize(kBackSize, kBackSize);
    back->setCursor(Qt::PointingHandCursor);
    // A radius of half the side turns the 40 px square button into a circle.
    back->setStyleSheet(QStringLiteral("QToolButton { border: none; border-radius: %1px;"
                                       " background: rgba(0, 0, 0, 140); }")
                            .arg(kBackSize / 2));
    AppIcon *arrow = AppIcon::asset(QStringLiteral("assets/icons/back_outline.svg"), 24, QColor(Qt::white), 24, 24, back);
    arrow->setMirroredInRightToLeft(true);
    // Clicks pass through the icon to the button under it.
    arrow->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *backLayout = new QHBoxLayout(back);
    backLayout->setContentsMargins(0, 0, 0, 0);
    backLayout->addWidget(arrow, 0, Qt::AlignCenter);
    connect(back, &QToolButton::clicked, this, [&container] { container.read(appRouterProvider)->pop(); });
    m_back = back;

    setBody(body, ScreenMargins{.side = 0, .top = 0, .bottom = 0}, Scrolling::None);
    // The back button is in no layout; it is moved by hand here and again on each resize.
    placeBackButton();

    // Keeps the watermark on the signed-in email, which is empty when no one is signed in.
    m_email = container.listen(
        sessionNotifierProvider.select(signedInEmail),
        [this](const QString *, const QString &email) { m_watermark->setText(email); }, true);

    (void)initController(m_url);
}

CourseVideoPlayerScreen::~CourseVideoPlayerScreen() {
    // Nothing the player reports while it closes reaches this half-gone
    // screen; the surface frees its renderer then.
    m_player->disconnect(this);
    // Reset right after the disconnect, so the player closes while the screen's widgets, surface
    // included, still exist.
    m_player.reset();
}

QCoro::Task<void> CourseVideoPlayerScreen::initController(QString source,
                                                          std::optional<std::chrono::milliseconds> seekTo) {
    // Guarded, because the screen may be destroyed during either wait below.
    const QPointer<CourseVideoPlayerScreen> self(this);
    // Example: two quick opens take attempts 1 and 2; when attempt 1 resumes, m_opening is 2, so
    // current() is false and it returns without touching the screen.
    const std::uint64_t attempt = ++m_opening;
    m_busy = true;
    setReady(false);
    // Whether this is still the screen's latest open; a newer one takes over.
    auto current = [&] { return self && self->m_opening == attempt; };
    // Every way out of a failed open: the spinner stays.
    auto fail = [&] {
        // Only the latest open clears m_busy and ready stays false, so opening() false with
        // ready() false means the open failed.
        if (current()) m_busy = false;
    };

    QString playable = source;
    // A source that is not a web address is served through the local stream server; a failed start
    // is logged and ends this open.
    if (!isWebAddress(source)) {
        std::shared_ptr<LocalStreamServer> server = m_container.read(localStreamServerProvider);
        bool started = true;
        try {
            QCoro::Task<void> starting = server->start();
            co_await std::move(starting);
        } catch (const std::exception &error) {
            Logger::e(QStringLiteral("CourseVideoPlayerScreen: the stream server did not start: %1")
                          .arg(QString::fromUtf8(error.what())));
            started = false;
        }
        // Checked after the wait, since the screen may be gone or a newer open may have started.
        if (!started || !current()) {
            fail();
            co_return;
        }
        playable = server->streamUrl(source);
    }

    QCoro::Task<bool> open = m_player->open(playable, seekTo);
    const bool opened = co_await std::move(open);
    if (!current() || !opened) {
        fail();
        co_return;
    }
    m_busy = false;
    // Ready comes before play, so the controls exist when playback starts.
    setReady(true);
    m_player->play();
}

QCoro::Task<void> CourseVideoPlayerScreen::onQualityChanged(QString label, QString url) {
    // The position is read before reopening so that the new quality resumes at the same point.
    const std::chrono::milliseconds position = m_player->position();
    m_qualityLabel = label;
    co_await initController(url, position);
}

void CourseVideoPlayerScreen::setReady(bool ready) {
    // Returns early when nothing would change: already ready, or already not ready with no
    // controls left; a repeated false while controls remain still goes on to remove them.
    if (ready == m_ready && (ready || !m_controls)) return;
    m_ready = ready;
    if (ready) {
        buildControls();
        m_loading->hide();
    } else {
        // Called from the controls' own settings sheet on a quality pick.
        if (m_controls) {
            m_controls->hide();
            // Deferred, because deleting the controls now would destroy the sheet whose callback
            // is still running.
            m_controls->deleteLater();
        }
        m_controls.clear();
        m_loading->show();
        m_loading->raise();
    }
    // Raised each time so that neither the spinner nor new controls cover the back button.
    m_back->raise();
    emit readyChanged(ready);
}

void CourseVideoPlayerScreen::buildControls() {
    const QPointer<CourseVideoPlayerScreen> self(this);
    CustomVideoControlsOptions options;
    options.qualities = m_qualities;
    options.qualityLabel = m_qualityLabel;
    // Holds a guarded pointer; once the screen is gone the callback returns a task that finishes
    // at once.
    options.onQualityChanged = [self](QString label, QString url) {
        return self ? self->onQualityChanged(std::move(label), std::move(url)) : nothingToDo();
    };
    m_controls = new CustomVideoControls(m_container, m_player.get(), std::move(options));
    // The controls share the surface's grid cell and are raised above it.
    static_cast<QGridLayout *>(m_videoLayer->layout())->addWidget(m_controls, 0, 0);
    m_controls->raise();
    m_controls->show();
}

void CourseVideoPlayerScreen::updateRatio() {
    const QSize size = m_player->videoSize();
    // Example: a 1280x720 video gives 1.777…; a zero width or height falls back to 16:9.
    m_box->setRatio(size.width() > 0 && size.height() >= 1 ? double(size.width()) / size.height() : kDefaultRatio);
}

void CourseVideoPlayerScreen::placeBackButton() {
    m_back->move(kBackInset, kBackInset);
    m_back->raise();
}

void CourseVideoPlayerScreen::resizeEvent(QResizeEvent *event) {
    ScreenFrame::resizeEvent(event);
    placeBackButton();
}

#include "features/courses/presentation/player/course_video_player_screen.h"

#include <utility>

#include <QEvent>
#include <QGridLayout>
#include <QHideEvent>
#include <QShowEvent>
#include <QHBoxLayout>
#include <QPalette>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/design_system/app_theme.h"
#include "core/modules/module_loader.h"
#include "core/player/custom_video_controls.h"
#include "core/player/player_keys.h"
#include "core/player/video_error_view.h"
#include "core/player/video_player.h"
#include "core/player/video_surface.h"
#include "core/player/cover_pause.h"
#include "core/player/window_full_screen.h"
#include "core/routes/app_router.h"
#include "core/routes/navigator.h"
#include "core/services/downloads_folder.h"
#include "core/widgets/app_icon.h"
#include "core/widgets/aspect_ratio_box.h"
#include "core/widgets/floating_watermark.h"
#include "core/widgets/spinners.h"
#include "features/auth/presentation/session_notifier.h"
#include "core/widgets/accessibility.h"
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
    if (!qualities || qualities->isEmpty() || qualities->constFirst().first == QLatin1String("auto"))
        return AppLocalizations::current().commonAuto();
    return qualities->constFirst().first;
}

QString signedInEmail(const SessionState &session) {
    return session.authData ? session.authData->user.email : QString();
}

QCoro::Task<void> nothingToDo() {
    co_return;
}

} // namespace

CourseVideoPlayerScreen::CourseVideoPlayerScreen(state::Container &container, const QString &url,
                                                 const std::optional<Qualities> &qualities, QWidget *parent)
    : ScreenFrame(parent), m_container(container), m_url(url), m_qualities(qualities),
      m_qualityLabel(startLabel(qualities)),
      m_opener(container, [this](QString playable, std::optional<std::chrono::milliseconds> start) {
                 return m_player->open(std::move(playable), start);
             },
             [this] { return !m_player->moduleError().isEmpty(); }) {
    setObjectName(QStringLiteral("courseVideoPlayerScreen"));
    // A black page without a title line.
    Accessibility::setName(this, [](const AppLocalizations &texts) { return texts.a11yVideoPlayerLabel(); });
    VideoPlayerOptions options;
    options.downloadsFolder = container.read(downloadsFolderProvider);
    options.modules = container.read(appModulesProvider);
    m_player = std::make_unique<VideoPlayer>(options);
    Navigator::markFocusedWhole(this);
    m_windowFullScreen = new WindowFullScreen(this);
    m_coverPause = new CoverPause(
        this, [this]() -> PlaybackControl * { return m_player.get(); }, [this](bool covered) {
        if (covered) setFullScreen(false);
    });
    // Left by other means (the window manager): the switch follows.
    connect(m_windowFullScreen, &WindowFullScreen::changed, this, [this](bool on) { setFullScreen(on); });
    connect(m_player.get(), &VideoPlayer::videoSizeChanged, this, [this] { updateRatio(); });

    auto *body = new QWidget;
    paintBlack(body);
    auto *layers = new QGridLayout(body);
    layers->setContentsMargins(0, 0, 0, 0);

    // The surface is shown from the start, under the spinner: the player
    // loads a file only once a surface has attached to it.
    m_surface = new VideoSurface(m_player.get());
    m_video.emplace(container, m_surface);
    layers->addWidget(m_video->box(), 0, 0);

    m_loading = new QWidget;
    m_loading->setObjectName(QStringLiteral("videoLoading"));
    paintBlack(m_loading);
    auto *loadingLayout = new QGridLayout(m_loading);
    m_spinner = new RingSpinner(36, AppTheme::primary(), 4, 1000);
    loadingLayout->addWidget(m_spinner, 0, 0, Qt::AlignCenter);
    m_error = new VideoErrorView;
    loadingLayout->addWidget(m_error, 0, 0);
    m_error->hide();
    layers->addWidget(m_loading, 0, 0);

    auto *back = new QToolButton(body);
    back->setObjectName(QStringLiteral("videoBackButton"));
    Accessibility::setToolTip(back, [](const AppLocalizations &texts) { return texts.a11yBackButtonLabel(); });
    back->setFixedSize(kBackSize, kBackSize);
    back->setCursor(Qt::PointingHandCursor);
    back->setStyleSheet(QStringLiteral("QToolButton { border: none; border-radius: %1px;"
                                       " background: rgba(0, 0, 0, 140); }")
                            .arg(kBackSize / 2));
    AppIcon *arrow = AppIcon::asset(QStringLiteral("assets/icons/back_outline.svg"), 24, QColor(Qt::white), 24, 24, back);
    arrow->setMirroredInRightToLeft(true);
    arrow->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *backLayout = new QHBoxLayout(back);
    backLayout->setContentsMargins(0, 0, 0, 0);
    backLayout->addWidget(arrow, 0, Qt::AlignCenter);
    connect(back, &QToolButton::clicked, this, [&container] { container.read(appRouterProvider)->pop(); });
    Navigator::markBackControl(back);
    m_back = back;

    setBody(body, ScreenMargins{.side = 0, .top = 0, .bottom = 0}, Scrolling::None);
    // Placed from the page's own size, once its layout has given it one.
    body->installEventFilter(this);
    placeBackButton();
    // Esc leaves full screen before it goes back.
    new PlayerKeys(
        this, [this](int key) { return playerKey(key); }, [this] { return m_windowFullScreen->active(); });

    m_email = container.listen(
        sessionNotifierProvider.select(signedInEmail),
        [this](const QString *, const QString &email) { m_video->watermark()->setText(email); }, true);

    // A stored lesson is named by its title; a web address leaves the
    // name to the page it was opened from (the course).
    if (const std::optional<ListedDownload> listed = listedDownloadAt(m_container, m_url))
        setWindowTitle(listed->title);
    (void)initController(m_url);
}

CourseVideoPlayerScreen::~CourseVideoPlayerScreen() {
    // A hide while the screen goes reaches no half-gone player.
    delete m_coverPause;
    // Nothing the player reports while it closes reaches this half-gone
    // screen; the surface frees its renderer then.
    m_player->disconnect(this);
    m_player.reset();
}

QCoro::Task<void> CourseVideoPlayerScreen::initController(QString source,
                                                          std::optional<std::chrono::milliseconds> seekTo) {
    const QPointer<CourseVideoPlayerScreen> self(this);
    m_failure.reset();
    m_error->hide();
    m_spinner->show();
    setReady(false);
    QCoro::Task<LessonSourceOutcome> opening = m_opener.open(source, seekTo);
    const LessonSourceOutcome outcome = co_await std::move(opening);
    if (!self || outcome == LessonSourceOutcome::superseded) co_return;
    if (outcome != LessonSourceOutcome::opened) {
        showFailure(outcome, source);
        co_return;
    }
    setReady(true);
    // Opened under another page: it plays once it shows.
    m_coverPause->play();
}

void CourseVideoPlayerScreen::showFailure(LessonSourceOutcome outcome, const QString &source) {
    m_failure = outcome;
    const QPointer<CourseVideoPlayerScreen> self(this);
    std::function<void()> onDelete;
    if (outcome == LessonSourceOutcome::unreadableFile) {
        if (const std::optional<ListedDownload> listed = listedDownloadAt(m_container, source)) {
            state::Container *container = &m_container;
            onDelete = [self, container, listed = *listed] { (void)deleteUnreadable(self, container, listed); };
        }
    }
    m_error->showFailure(
        outcome, [self, source] { if (self) (void)self->initController(source); }, std::move(onDelete));
    m_spinner->hide();
    m_error->show();
    m_back->raise();
}

QCoro::Task<> CourseVideoPlayerScreen::deleteUnreadable(QPointer<CourseVideoPlayerScreen> self,
                                                        state::Container *container, ListedDownload download) {
    QCoro::Task<bool> deleting = deleteListedDownload(container, download);
    const bool deleted = co_await std::move(deleting);
    // Nothing is left to play here: back to where the learner came from,
    // where the lesson is no longer listed.
    if (self && deleted) container->read(appRouterProvider)->pop();
}

QCoro::Task<void> CourseVideoPlayerScreen::onQualityChanged(QString label, QString url) {
    const std::chrono::milliseconds position = m_player->position();
    m_qualityLabel = label;
    co_await initController(url, position);
}

void CourseVideoPlayerScreen::setReady(bool ready) {
    if (ready == m_ready && (ready || !m_video->controls())) return;
    m_ready = ready;
    if (ready) {
        buildControls();
        m_loading->hide();
    } else {
        // Called from the controls' own settings sheet on a quality pick.
        m_video->dropControls();
        m_loading->show();
        m_loading->raise();
    }
    m_back->raise();
    emit readyChanged(ready);
}

void CourseVideoPlayerScreen::buildControls() {
    const QPointer<CourseVideoPlayerScreen> self(this);
    CustomVideoControlsOptions options;
    options.qualities = m_qualities;
    options.qualityLabel = m_qualityLabel;
    options.onQualityChanged = [self](QString label, QString url) {
        return self ? self->onQualityChanged(std::move(label), std::move(url)) : nothingToDo();
    };
    options.onFullscreenChanged = [self](bool fullScreen) {
        if (self) self->setFullScreen(fullScreen);
    };
    options.fullScreen = m_windowFullScreen->active();
    m_video->showControls(new CustomVideoControls(m_container, m_player.get(), std::move(options)));
}

void CourseVideoPlayerScreen::updateRatio() {
    m_video->followVideoSize(m_player->videoSize());
}

void CourseVideoPlayerScreen::placeBackButton() {
    // At the start of the reading direction: top right in Arabic.
    const QWidget *page = m_back->parentWidget();
    const int x = page->layoutDirection() == Qt::RightToLeft ? page->width() - kBackInset - kBackSize : kBackInset;
    m_back->move(x, kBackInset);
    m_back->raise();
}

bool CourseVideoPlayerScreen::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_back->parentWidget() &&
        (event->type() == QEvent::Resize || event->type() == QEvent::LayoutDirectionChange))
        placeBackButton();
    return ScreenFrame::eventFilter(watched, event);
}

bool CourseVideoPlayerScreen::fullScreen() const {
    return m_windowFullScreen->active();
}

void CourseVideoPlayerScreen::setFullScreen(bool fullScreen) {
    m_windowFullScreen->set(fullScreen);
    if (CustomVideoControls *controls = m_video->controls()) controls->setFullScreen(fullScreen);
}

bool CourseVideoPlayerScreen::playerKey(int key) {
    // No controls while a source opens: Esc still leaves full screen.
    CustomVideoControls *controls = m_video->controls();
    if (key == Qt::Key_Escape && fullScreen() && !controls) {
        setFullScreen(false);
        return true;
    }
    return controls && controls->handleKey(key);
}


/*
 * Owns the player, its surface inside a WatermarkedVideo, a LessonSourceOpener that opens sources
 * through the player, and helpers parented to the screen for full screen, the pause under a cover
 * and the keys. open stores the source, its qualities and the chosen quality, then reopen runs the
 * opener: while it runs the controls are dropped, and on success fresh controls are built with the
 * current qualities and callbacks that reach the session through a QPointer. Every change of full
 * screen passes through setFullScreen, which updates the window helper, the controls and
 * listeners.
 */
#include "core/player/playback_session.h"

#include <utility>

#include <QEvent>
#include <QWidget>

#include "core/player/cover_pause.h"
#include "core/player/player_keys.h"
#include "core/player/settings_chip.h"
#include "core/player/video_player.h"
#include "core/player/video_surface.h"
#include "core/player/window_full_screen.h"
#include "core/widgets/floating_watermark.h"
#include "features/auth/presentation/session_notifier.h"
#include "generated/l10n/app_localizations.h"
#include "state/container.h"

namespace {

// No signed-in user gives an empty e-mail, and the watermark text follows.
QString watermarkEmail(const SessionState &session) {
    return session.authData ? session.authData->user.email : QString();
}

// An already finished task, returned by the quality callback once the session is gone, so its
// caller still has something to await.
QCoro::Task<void> sessionGone() {
    co_return;
}

} // namespace

PlaybackSession::PlaybackSession(state::Container &container, QWidget *screen)
    : m_container(container), m_screen(screen),
      m_player(std::make_unique<VideoPlayer>(container.read(videoPlayerOptionsProvider))),
      m_opener(container,
               [this](QString playable, std::optional<std::chrono::milliseconds> start) {
                   // The opener opens through the player; the second callback tells it whether the
                   // player's module failed to load.
                   return m_player->open(std::move(playable), start);
               },
               [this] { return !m_player->moduleError().isEmpty(); }) {
    // In place from the start, under whatever the screen shows instead: the
    // player loads a file only once a surface has attached to it.
    m_surface = new VideoSurface(m_player.get());
    // Built in the body because it needs the surface made just above.
    m_video.emplace(container, m_surface);
    connect(m_player.get(), &VideoPlayer::videoSizeChanged, this,
            [this](QSize size) { m_video->followVideoSize(size); });

    m_windowFullScreen = new WindowFullScreen(screen);
    // Left by other means (the window manager): the screen follows.
    connect(m_windowFullScreen, &WindowFullScreen::changed, this, [this](bool on) { setFullScreen(on); });
    // A cover pushed over the screen also leaves full screen, after coveredChanged is emitted.
    m_coverPause = new CoverPause(
        screen, [this]() -> PlaybackControl * { return m_player.get(); }, [this](bool covered) {
            emit coveredChanged(covered);
            if (covered) setFullScreen(false);
        });
    m_keys = new PlayerKeys(
        screen, [this](int key) { return handleKey(key); }, [this] { return m_fullScreen; });
    // "Auto" on the chip follows the screen's language.
    screen->installEventFilter(this);

    // The selector narrows the session to its e-mail, so the watermark is rewritten only when that
    // value changes.
    m_email = container.listen(
        sessionNotifierProvider.select(watermarkEmail),
        [this](const QString *, const QString &email) { m_video->watermark()->setText(email); }, true);
}

PlaybackSession::~PlaybackSession() {
    // Dropped first so no session change writes to a watermark that is being torn down.
    m_email.reset();
    // Nothing the screen does while it goes (a hide, a key) reaches a
    // half-gone session.
    delete m_keys.data();
    delete m_coverPause.data();
    if (m_screen) m_screen->removeEventFilter(this);
    // Nor anything the player reports while it closes; the surface frees its
    // renderer then.
    m_player->disconnect(this);
    // The player goes before m_windowFullScreen, so full screen is taken back only once playback
    // has stopped.
    m_player.reset();
    // A window still in full screen is taken back.
    delete m_windowFullScreen.data();
}

QString PlaybackSession::qualityLabel() const {
    // With no chosen quality, "Auto" in the screen's locale, or in the default locale once the
    // screen is gone.
    return m_quality.value_or(AppLocalizations::of(m_screen ? m_screen->locale() : QLocale()).commonAuto());
}

QCoro::Task<LessonSourceOutcome> PlaybackSession::open(QString source, std::optional<QualityList> qualities,
                                                       std::optional<QString> quality,
                                                       std::optional<std::chrono::milliseconds> start) {
    m_source = std::move(source);
    m_qualities = std::move(qualities);
    m_quality = std::move(quality);
    return reopen(start);
}

QCoro::Task<LessonSourceOutcome> PlaybackSession::reopen(std::optional<std::chrono::milliseconds> start) {
    // No source has been given yet: nothing to open, reported as superseded.
    if (!m_source) co_return LessonSourceOutcome::superseded;
    const QPointer<PlaybackSession> self(this);
    m_failure.reset();
    setReady(false);
    // Copied, since a later open can replace m_source while this call awaits.
    const QString source = *m_source;
    // Started before stateChanged is emitted, so listeners read the state once the opener has
    // begun.
    QCoro::Task<LessonSourceOutcome> opening = m_opener.open(source, start);
    emit stateChanged();
    const LessonSourceOutcome outcome = co_await std::move(opening);
    // A deleted session or a newer request leaves the state alone: the newer request reports for
    // itself.
    if (!self || outcome == LessonSourceOutcome::superseded) co_return LessonSourceOutcome::superseded;
    if (outcome != LessonSourceOutcome::opened) {
        // Kept for the screen to offer Retry; ready() stays false.
        m_failure = outcome;
        emit stateChanged();
        co_return outcome;
    }
    setReady(true);
    emit stateChanged();
    // Opened under another page: it plays once the screen shows.
    m_coverPause->play();
    emit opened();
    co_return outcome;
}

QCoro::Task<void> PlaybackSession::switchQuality(QString label, QString url) {
    // Read before the reopen, so switching at 1:30 opens the new url at 90000 ms with the same
    // quality list.
    const std::chrono::milliseconds position = m_player->position();
    QCoro::Task<LessonSourceOutcome> opening = open(std::move(url), m_qualities, std::move(label), position);
    co_await std::move(opening);
}

void PlaybackSession::setReady(bool ready) {
    m_ready = ready;
    // Not ready: the old controls go, so nothing drives the player while a source opens.
    if (!ready) {
        // Called from the controls' own settings sheet on a quality pick.
        m_video->dropControls();
        return;
    }
    const QPointer<PlaybackSession> self(this);
    CustomVideoControlsOptions options;
    options.qualities = m_qualities;
    options.qualityLabel = qualityLabel();
    // The callbacks hold a QPointer, so one that fires after the session is gone does nothing, or
    // returns an empty task.
    options.onQualityChanged = [self](QString label, QString url) {
        return self ? self->switchQuality(std::move(label), std::move(url)) : sessionGone();
    };
    options.onFullscreenChanged = [self](bool fullScreen) {
        if (self) self->setFullScreen(fullScreen);
    };
    // New controls start in the session's current full-screen state.
    options.fullScreen = m_fullScreen;
    m_video->showControls(new CustomVideoControls(m_container, m_player.get(), std::move(options)));
}

void PlaybackSession::setFullScreen(bool fullScreen) {
    // Also ends the loop if WindowFullScreen reports back a change this call made.
    if (fullScreen == m_fullScreen) return;
    m_fullScreen = fullScreen;
    m_windowFullScreen->set(fullScreen);
    if (CustomVideoControls *controls = m_video->controls()) controls->setFullScreen(fullScreen);
    emit fullScreenChanged(fullScreen);
}

bool PlaybackSession::handleKey(int key) {
    CustomVideoControls *controls = m_video->controls();
    // No controls while a source opens: Esc still leaves full screen.
    if (key == Qt::Key_Escape && m_fullScreen && (controls == nullptr || !controls->fullScreen())) {
        setFullScreen(false);
        return true;
    }
    return controls != nullptr && controls->handleKey(key);
}

bool PlaybackSession::eventFilter(QObject *watched, QEvent *event) {
    // Only when no quality was chosen, since only then is the label the localized "Auto".
    if (watched == m_screen && event->type() == QEvent::LocaleChange && !m_quality) {
        if (CustomVideoControls *controls = m_video->controls())
            controls->settingsChip()->setQualityLabel(qualityLabel());
    }
    // The event always passes on; the filter only watches.
    return QObject::eventFilter(watched, event);
}

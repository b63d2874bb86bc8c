#pragma once

#include <chrono>
#include <memory>
#include <optional>

#include <QObject>
#include <QPointer>
#include <QString>

#include <qcoro/qcorotask.h>

#include "core/player/cover_pause.h"
#include "core/player/custom_video_controls.h"
#include "core/player/player_keys.h"
#include "core/player/window_full_screen.h"
#include "core/player/lesson_source_opener.h"
#include "core/player/watermarked_video.h"
#include "state/subscription.h"

namespace state {
class Container;
}
class QWidget;
class VideoPlayer;
class VideoSurface;

// The playback of a video screen, the same on both: the player (made from
// videoPlayerOptionsProvider) drawn on its surface under the signed-in
// learner's drifting e-mail, the source it plays with its qualities, opened
// through a LessonSourceOpener (only the latest request counts), the overlay
// controls made afresh each time a source is open, the window's full screen,
// the pause under a page pushed over the screen, and the player's keys while
// the focus is in the screen.
//
// The screen lays out video().box() and shows what stands in for the video
// while it is not ready (a spinner, the failure with Retry), following
// stateChanged(). The volume and the rate are the controls' (the app's one
// volume, the player's own rate). The screen keeps the session and lets it
// go in its own destructor, while the widgets it laid out still stand.
class PlaybackSession final : public QObject {
    Q_OBJECT

public:
    // `screen` is the video screen: its keys, its cover and its window.
    PlaybackSession(state::Container &container, QWidget *screen);
    // The player goes before the surface the screen still holds, which
    // frees its renderer as the player closes.
    ~PlaybackSession() override;

    VideoPlayer *player() const { return m_player.get(); }
    VideoSurface *surface() const { return m_surface; }
    const WatermarkedVideo &video() const { return *m_video; }
    CustomVideoControls *controls() const { return m_video->controls(); }

    // The source last asked for (a web address or a stored file's path).
    const std::optional<QString> &source() const { return m_source; }
    const std::optional<QualityList> &qualities() const { return m_qualities; }
    // The quality that plays; absent: the automatic one.
    const std::optional<QString> &quality() const { return m_quality; }
    // The chip's label: the quality, or "Auto" in the screen's language.
    QString qualityLabel() const;

    // Whether the current source is open, with the controls over it.
    bool ready() const { return m_ready; }
    // Whether the latest source is being opened; once it is not, ready()
    // and failure() tell how it went.
    bool opening() const { return m_opener.busy(); }
    // How the latest source failed to open; absent while it opens or once open.
    const std::optional<LessonSourceOutcome> &failure() const { return m_failure; }
    bool fullScreen() const { return m_fullScreen; }

    // Makes `source` the current one, with its qualities and the quality
    // that plays, opens it (at `start`) and plays it once the screen shows.
    QCoro::Task<LessonSourceOutcome> open(QString source, std::optional<QualityList> qualities,
                                          std::optional<QString> quality,
                                          std::optional<std::chrono::milliseconds> start = std::nullopt);
    // Opens the current source again (Retry).
    QCoro::Task<LessonSourceOutcome> reopen(std::optional<std::chrono::milliseconds> start = std::nullopt);
    // Plays the quality `label` at `url` from where the video is.
    QCoro::Task<void> switchQuality(QString label, QString url);
    void setFullScreen(bool fullScreen);

signals:
    // ready(), opening() or failure() changed.
    void stateChanged();
    // The current source is open and plays (or will, once the screen shows).
    void opened();
    // After the player paused under a page pushed over the screen, or before
    // it plays on when the screen shows again.
    void coveredChanged(bool covered);
    void fullScreenChanged(bool fullScreen);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setReady(bool ready);
    bool handleKey(int key);

    state::Container &m_container;
    QPointer<QWidget> m_screen;
    std::unique_ptr<VideoPlayer> m_player;
    VideoSurface *m_surface = nullptr;
    std::optional<WatermarkedVideo> m_video;
    LessonSourceOpener m_opener;
    // Children of the screen, let go of before the player.
    QPointer<WindowFullScreen> m_windowFullScreen;
    QPointer<CoverPause> m_coverPause;
    QPointer<PlayerKeys> m_keys;

    std::optional<QString> m_source;
    std::optional<QualityList> m_qualities;
    std::optional<QString> m_quality;
    bool m_ready = false;
    bool m_fullScreen = false;
    std::optional<LessonSourceOutcome> m_failure;
    state::Subscription m_email;
};

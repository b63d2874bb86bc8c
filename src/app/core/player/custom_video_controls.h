#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include "core/player/playback_control.h"
#include "core/player/player_volume.h"
#include "state/clock.h"
#include "state/container.h"
#include "state/subscription.h"

class OverlayIconButton;
class QGraphicsOpacityEffect;
class QLabel;
class QPropertyAnimation;
class QSlider;
class SettingsChip;

using QualityList = QList<std::pair<QString, QString>>;
// Asks the screen to switch to the quality `label` at `url`.
using QualityCallback = std::function<QCoro::Task<void>(QString label, QString url)>;

struct CustomVideoControlsOptions {
    // Label to URL, in order; absent for a source without qualities.
    std::optional<QualityList> qualities;
    // Shown on the settings chip and chosen in the sheet.
    QString qualityLabel;
    QualityCallback onQualityChanged;
    // Told every new value of the full-screen switch, when given.
    std::function<void(bool)> onFullscreenChanged;
    // The full screen it starts in: the screen's, which outlives overlays.
    bool fullScreen = false;
};

// The overlay over a video: jumps of 10 seconds, play and pause, the seek
// bar with position and length, the volume, the full-screen switch and the
// settings chip that opens the settings sheet. It hides itself 3 seconds
// after its last use while the video plays (on the container's clock),
// unless the pointer rests on one of its controls. The pointer moving over
// the video shows it, and so does a control of it taking the focus. A click
// on the hidden overlay shows it at once, one on the shown overlay hides it
// once no second click came; a double click toggles full screen (the jumps
// are on the arrow keys on a desktop). Over the seek bar the time under the
// pointer shows; the time texts keep the width of the widest text of the
// video's length, so the bar's ends stay put. Like a timeline, it is laid
// out left to right in both languages.
//
// It starts shown. The chip and the sheet show the rate the player plays
// at, whoever set it; the volume is the app's one (playerVolumeProvider),
// given to the player as it changes.
class CustomVideoControls final : public QWidget {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds kHideDelay{3000};
    static constexpr int kFadeMs = 300;
    static constexpr std::chrono::seconds kJump{10};

    CustomVideoControls(state::Container &container, PlaybackControl *player, CustomVideoControlsOptions options,
                        QWidget *parent = nullptr);

    // "04:05" below an hour, "1:02:03" from an hour on.
    static QString formatDuration(std::chrono::milliseconds duration);

    bool shown() const { return m_shown; }
    bool fullScreen() const { return m_fullScreen; }
    double speed() const { return m_speed; }

    OverlayIconButton *rewindButton() const { return m_rewind; }
    OverlayIconButton *playPauseButton() const { return m_playPause; }
    OverlayIconButton *forwardButton() const { return m_forward; }
    OverlayIconButton *fullScreenButton() const { return m_fullScreenButton; }
    OverlayIconButton *volumeButton() const { return m_volumeButton; }
    QSlider *volumeSlider() const { return m_volumeSlider; }
    // The time under the pointer over the seek bar; hidden otherwise.
    QLabel *hoverTimeLabel() const { return m_hoverTime; }
    SettingsChip *settingsChip() const { return m_chip; }
    QSlider *seekSlider() const { return m_slider; }
    QLabel *positionLabel() const { return m_positionLabel; }
    QLabel *lengthLabel() const { return m_lengthLabel; }
    // The layer that fades in and out with everything on it.
    QWidget *overlay() const { return m_overlay; }
    // Its fade: enabled only while the layer is not fully shown.
    QGraphicsOpacityEffect *overlayOpacity() const { return m_opacity; }

    void startHideTimer();
    void toggleControls();
    void togglePlayPause();
    void seekRelative(std::chrono::milliseconds offset);
    void toggleFullscreen();
    // Shows the screen's full screen without reporting it.
    void setFullScreen(bool fullScreen);
    // The player's keys: Space and K play or pause, Left and Right jump by
    // the seek step (back and forward, as the bar runs, in both languages),
    // Up and Down change the volume by a step, M mutes or unmutes, F
    // toggles full screen, Esc leaves it. Every key shows the controls as a
    // tap does; true when the key was one of these (Esc: only in full
    // screen).
    bool handleKey(int key);
    // Shows the controls as a tap does, with a new count.
    void reveal();
    // Completes when the sheet has closed.
    QCoro::Task<void> openSettings();
    QCoro::Task<void> setPlaybackSpeed(double rate);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildOverlay();
    void videoChanged();
    void setShown(bool shown);
    void settleOpacity();
    void tapped();
    void applyVolume(const PlayerVolume &volume);
    void updateTimeWidth(std::chrono::milliseconds length);
    void showHoverTime(int x);
    void retranslate();
    // The seek bar's value as assistive technology reads it: the position
    // of the time labels beside it.
    void retranslateTimes();

    state::Container &m_container;
    std::shared_ptr<state::Clock> m_clock;
    QPointer<PlaybackControl> m_player;
    CustomVideoControlsOptions m_options;

    bool m_shown = true;
    // The state the play button shows (none at first).
    std::optional<bool> m_playingShown;
    bool m_fullScreen = false;
    double m_speed = 1.0;
    state::ClockTimer m_hideTimer;
    // Where the bar last sent the player, during one press.
    int m_barTarget = -1;
    // A first tap waits here for a second one.
    state::ClockTimer m_tapTimer;

    QWidget *m_overlay = nullptr;
    QGraphicsOpacityEffect *m_opacity = nullptr;
    QPropertyAnimation *m_fade = nullptr;
    SettingsChip *m_chip = nullptr;
    OverlayIconButton *m_rewind = nullptr;
    OverlayIconButton *m_playPause = nullptr;
    OverlayIconButton *m_forward = nullptr;
    OverlayIconButton *m_fullScreenButton = nullptr;
    QSlider *m_slider = nullptr;
    QLabel *m_positionLabel = nullptr;
    QLabel *m_lengthLabel = nullptr;
    QLabel *m_hoverTime = nullptr;
    OverlayIconButton *m_volumeButton = nullptr;
    QSlider *m_volumeSlider = nullptr;
    // The control the pointer rests on, if any.
    QPointer<QWidget> m_hovered;
    PlayerVolume m_volume;
    state::Subscription m_volumeSubscription;
};

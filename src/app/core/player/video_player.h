#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QSize>
#include <QString>

#include "core/player/media_source.h"
#include "core/player/playback_control.h"
#include "core/player/player_request.h"
#include "state/providers.h"

class MediaModule;
class ModuleLoader;
class VideoEngine;

struct VideoPlayerOptions {
    enum class VideoOutput {
        // Frames go to a VideoSurface; opens wait until one has attached.
        Surface,
        // Decoded and dropped: tests and audio-free checks.
        None,
    };
    VideoOutput videoOutput = VideoOutput::Surface;
    bool audio = true;
    // The only folder local files are played from (downloadsFolderProvider);
    // without one no local file plays.
    QString downloadsFolder;
    // Where the media module comes from (appModulesProvider); without one,
    // from beside the image this code runs in.
    std::shared_ptr<ModuleLoader> modules;
    // The module to play through instead of the one `modules` loads: a
    // screen test's fake engine. It must outlive the player.
    MediaModule *media = nullptr;
};

// What the video screens' players are made with: the downloads folder and
// the run's modules.
extern const state::Provider<VideoPlayerOptions> videoPlayerOptionsProvider;

// One video at a time, driven from the UI thread. The player itself is the
// media module's (libmpv), loaded with the first player; without that module
// the player is not valid and fails every request. Every request goes to
// libmpv as an argument array and asynchronously: nothing in a URL or path is
// ever read as player syntax, and the UI thread never waits for the player's
// core. State arrives as change signals, emitted on the UI thread.
//
// libmpv runs with no configuration files, scripts, on-screen controller,
// key bindings or stream extractors, and keeps the last frame at the end of
// a file (completed() then holds).
class VideoPlayer final : public PlaybackControl {
    Q_OBJECT

public:
    explicit VideoPlayer(VideoPlayerOptions options = {}, QObject *parent = nullptr);
    // Tells the surface first (closing()), then lets the module's player go.
    ~VideoPlayer() override;

    // Whether the player started; a player that did not fails every request.
    bool isValid() const;
    // Why the media module is not there, when it is not.
    QString moduleError() const { return m_moduleError; }

    // Opens `source` (see playableSource) paused at `start` (the beginning
    // without one), at rate 1.0. Completes with true once the file is
    // loaded, false when it is refused, cannot be loaded, or another open
    // replaces it first. A refused source also stops what was playing. With
    // a Surface output the file is loaded only once a surface has attached.
    QCoro::Task<bool> open(QString source, std::optional<std::chrono::milliseconds> start = std::nullopt);

    // Plays from the start again once the file has completed.
    void play() override;
    void pause() override;
    // Completes once playback has restarted at the new position.
    QCoro::Task<bool> seek(std::chrono::milliseconds position) override;
    // Completes once libmpv has taken the rate.
    QCoro::Task<bool> setRate(double rate) override;
    void setVolume(int level) override;
    void setMuted(bool muted) override;

    std::chrono::milliseconds position() const override;
    std::chrono::milliseconds length() const override;
    bool playing() const override;
    bool buffering() const override;
    bool completed() const override;
    // The display size of the video; empty while unknown.
    QSize videoSize() const;
    double rate() const override;

    // The module's player a VideoSurface draws; null when not valid.
    VideoEngine *engine() const { return m_engine.get(); }
    MediaModule *mediaModule() const { return m_engine != nullptr ? m_media : nullptr; }
    // Whether a surface draws this player's frames.
    bool rendererAttached() const;

signals:
    void videoSizeChanged(QSize size);
    // Emitted by the destructor before the module's player goes.
    void closing();

private:
    struct Events;

    VideoPlayerOptions m_options;
    std::unique_ptr<Events> m_events;
    MediaModule *m_media = nullptr;
    std::unique_ptr<VideoEngine> m_engine;
    QString m_moduleError;
};

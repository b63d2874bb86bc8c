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

struct mpv_handle;
struct mpv_render_context;
struct mpv_event;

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
};

// One video at a time through libmpv, driven from the UI thread. Every
// request goes to libmpv as an argument array and asynchronously: nothing in
// a URL or path is ever read as player syntax, and the UI thread never waits
// for the player's core. State arrives as change signals, emitted on the UI
// thread while the player's events are drained after a queued wake-up.
//
// libmpv runs with no configuration files, scripts, on-screen controller,
// key bindings or stream extractors, and keeps the last frame at the end of
// a file (completed() then holds).
class VideoPlayer final : public PlaybackControl {
    Q_OBJECT

public:
    explicit VideoPlayer(VideoPlayerOptions options = {}, QObject *parent = nullptr);
    // Frees the renderer first (closing() lets the surface make its GL
    // context current for it), then winds the core down off the UI thread.
    ~VideoPlayer() override;

    // Whether libmpv started; a player that did not fails every request.
    bool isValid() const { return m_handle != nullptr && !m_shutDown; }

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

    std::chrono::milliseconds position() const override { return m_position; }
    std::chrono::milliseconds length() const override { return m_length; }
    bool playing() const override { return m_playing; }
    bool buffering() const override { return m_buffering; }
    bool completed() const override { return m_completed; }
    // The display size of the video; empty while unknown.
    QSize videoSize() const { return m_videoSize; }
    double rate() const override { return m_rate; }

    // The renderer a VideoSurface draws through. Every call needs the
    // surface's GL context current on the UI thread. `frameReady` is called
    // on the UI thread whenever a new frame should be drawn.
    using GlProcAddress = void *(*)(void *context, const char *name);
    bool attachRenderer(GlProcAddress procAddress, void *context, std::function<void()> frameReady);
    void detachRenderer();
    bool rendererAttached() const { return m_render != nullptr; }
    // Draws the current frame into `framebuffer` (pixels wide and high).
    void renderFrame(int framebuffer, QSize pixels);

signals:
    void videoSizeChanged(QSize size);
    // Emitted by the destructor before the renderer and the core go.
    void closing();

private:
    struct Relay;
    struct Open {
        std::uint64_t token = 0;
        std::optional<std::int64_t> entry;
        QString source;
        std::optional<std::chrono::milliseconds> start;
        bool sent = false;
        std::shared_ptr<PlayerRequest> request;
    };
    struct Seek {
        std::uint64_t token = 0;
        // libmpv took the command; then saw it start executing.
        bool accepted = false;
        bool started = false;
        std::shared_ptr<PlayerRequest> request;
    };
    struct RateChange {
        std::uint64_t token = 0;
        double rate = 1.0;
        std::shared_ptr<PlayerRequest> request;
    };

    std::shared_ptr<PlayerRequest> beginOpen(const QString &source, std::optional<std::chrono::milliseconds> start);
    void sendOpen();
    void drainEvents();
    void handleEvent(const mpv_event &event);
    void handleProperty(std::uint64_t id, const void *property);
    void settleOpen(bool succeeded);
    void settleSeeks(bool succeeded, bool onlyStarted);
    void failEverything();
    void updateDerived();
    void setPosition(std::chrono::milliseconds position);
    void setLength(std::chrono::milliseconds length);
    void setVideoSize(QSize size);
    void setRateValue(double rate);
    void rememberEntry(std::int64_t entry, bool loaded);
    void frameReadyOnUiThread();
    bool sendCommand(std::uint64_t token, const std::vector<std::pair<const char *, QByteArray>> &arguments);
    void setFlag(const char *name, bool value);
    std::uint64_t nextToken() { return ++m_lastToken; }

    VideoPlayerOptions m_options;
    mpv_handle *m_handle = nullptr;
    mpv_render_context *m_render = nullptr;
    Relay *m_events = nullptr;
    Relay *m_frames = nullptr;
    std::function<void()> m_frameReady;
    bool m_shutDown = false;
    std::uint64_t m_lastToken = 1000;

    std::optional<Open> m_open;
    std::vector<Seek> m_seeks;
    std::vector<RateChange> m_rates;
    // Playlist entries as libmpv reports them: the last one started, and
    // the outcome of the last few, for replies that arrive after them.
    std::int64_t m_startedEntry = -1;
    std::vector<std::pair<std::int64_t, bool>> m_settledEntries;

    // Raw property values.
    bool m_loaded = false;
    bool m_paused = true;
    bool m_eof = false;
    bool m_pausedForCache = false;
    bool m_seeking = false;
    std::int64_t m_displayWidth = 0;
    std::int64_t m_displayHeight = 0;

    // What the signals report.
    std::chrono::milliseconds m_position{0};
    std::chrono::milliseconds m_length{0};
    bool m_playing = false;
    bool m_buffering = false;
    bool m_completed = false;
    QSize m_videoSize;
    double m_rate = 1.0;
};

#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QObject>
#include <QSize>
#include <QString>

#include "core/modules/media_module.h"
#include "core/player/player_request.h"
#include "modules/media/module_activity.h"
#include "modules/media/mpv_render_thread.h"

struct mpv_handle;
struct mpv_event;
class UiRelay;
class VideoFrames;

// One video at a time through libmpv, driven from the UI thread (the media
// module's side of VideoPlayer). Every request goes to libmpv as an argument
// array and asynchronously: nothing in a URL or path is ever read as player
// syntax, and the UI thread never waits for the player's core. State is
// reported to the events while the player's events are drained after a
// queued wake-up.
//
// libmpv runs with no configuration files, scripts, on-screen controller,
// key bindings or stream extractors, and keeps the last frame at the end of
// a file (completed() then holds). Its frames are drawn on a render thread
// of the engine's own (MpvRenderThread), never on the UI thread; libmpv
// needs LC_NUMERIC "C", which the program sets once at its start.
class MpvVideoEngine final : public QObject, public VideoEngine {
    Q_OBJECT

public:
    // Made by the module, it holds the module's `activity` for its life and
    // starts its render thread there.
    MpvVideoEngine(const VideoEngineSettings &settings, VideoEngineEvents &events,
                   ModuleActivity *activity = nullptr);
    // Lets the surface go first (closing()), then leaves the renderer and
    // the core to the render thread to wind down: nothing waits for them.
    ~MpvVideoEngine() override;

    bool isValid() const override { return m_handle != nullptr && !m_shutDown; }
    // libmpv's own handle, for tests that give it a stream of their own.
    mpv_handle *handle() const { return m_handle; }

    // Opens `playable` paused at `start` (the beginning without one), at
    // rate 1.0. Completes with true once the file is loaded, false when it
    // cannot be loaded or another open replaces it first. With a surface
    // output the file is loaded only once a renderer has attached.
    QCoro::Task<bool> open(QString playable, std::optional<std::chrono::milliseconds> start) override;
    void stop() override;
    // Plays from the start again once the file has completed.
    void play() override;
    void pause() override;
    void setVolume(int level) override;
    void setMuted(bool muted) override;
    // Completes once playback has restarted at the new position.
    QCoro::Task<bool> seek(std::chrono::milliseconds position) override;
    // Completes once libmpv has taken the rate.
    QCoro::Task<bool> setRate(double rate) override;

    std::chrono::milliseconds position() const override { return m_position; }
    std::chrono::milliseconds length() const override { return m_length; }
    bool playing() const override { return m_playing; }
    bool buffering() const override { return m_buffering; }
    bool completed() const override { return m_completed; }
    QSize videoSize() const override { return m_videoSize; }
    double rate() const override { return m_rate; }
    bool surfaceAttached() const override { return m_attached; }

    // A renderer drawing each new frame, contained on black, into `frames`
    // on the render thread; files load once it is made. False when there is
    // no player or another surface has it.
    bool attachRenderer(std::shared_ptr<VideoFrames> frames);
    void detachRenderer();
    bool rendererAttached() const { return m_attached; }
    // The size in pixels the frames are drawn at.
    void setRenderSize(QSize pixels);
    MpvRenderThread::Counts renderCounts() const;

signals:
    // Emitted by the destructor before the renderer and the core go.
    void closing();

private:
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

    std::shared_ptr<PlayerRequest> beginOpen(const QString &playable, std::optional<std::chrono::milliseconds> start);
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
    void rendererChanged();
    bool sendCommand(std::uint64_t token, const std::vector<std::pair<const char *, QByteArray>> &arguments);
    void setFlag(const char *name, bool value);
    std::uint64_t nextToken() { return ++m_lastToken; }

    ModuleActivity *m_activity;
    // Let go last, once the destructor has handed everything on.
    ModuleActivity::Hold m_hold;
    VideoEngineSettings m_settings;
    VideoEngineEvents &m_listener;
    mpv_handle *m_handle = nullptr;
    std::shared_ptr<UiRelay> m_events;
    std::shared_ptr<UiRelay> m_rendererEvents;
    std::unique_ptr<MpvRenderThread> m_renderer;
    // A surface has the renderer; the render thread has made it for the
    // attachment numbered so.
    bool m_attached = false;
    std::uint64_t m_attachment = 0;
    bool m_rendererMade = false;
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

    // What the events report.
    std::chrono::milliseconds m_position{0};
    std::chrono::milliseconds m_length{0};
    bool m_playing = false;
    bool m_buffering = false;
    bool m_completed = false;
    QSize m_videoSize;
    double m_rate = 1.0;
};

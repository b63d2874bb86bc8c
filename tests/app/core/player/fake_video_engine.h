#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

#include <QObject>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QWidget>

#include "core/modules/media_module.h"
#include "core/player/player_request.h"

// The media module's player as a screen test drives it: it records what it
// is asked, and reports what the test sets through the player's events, as
// libmpv's does. Opens answer at once with `opensSucceed`, or, with
// `holdOpens`, wait until the test settles them; a player that goes, or is
// stopped, fails what is pending.
class FakeVideoEngine final : public QObject, public VideoEngine {
public:
    struct Open {
        QString source;
        std::optional<std::chrono::milliseconds> start;
        std::shared_ptr<PlayerRequest> request;
    };

    explicit FakeVideoEngine(VideoEngineEvents &events) : m_events(events) {}
    ~FakeVideoEngine() override { failPending(); }

    bool isValid() const override { return true; }
    QCoro::Task<bool> open(QString source, std::optional<std::chrono::milliseconds> start) override {
        auto request = std::make_shared<PlayerRequest>();
        opens.push_back({source, start, request});
        setPlaying(false);
        if (!holdOpens) request->settle(opensSucceed);
        return awaitRequest(request);
    }
    void stop() override {
        setPlaying(false);
        failPending();
    }
    void play() override {
        ++plays;
        setPlaying(true);
    }
    void pause() override { setPlaying(false); }
    QCoro::Task<bool> seek(std::chrono::milliseconds position) override {
        seeks.push_back(position);
        return answer(true);
    }
    QCoro::Task<bool> setRate(double rate) override {
        reportRate(rate);
        return answer(true);
    }
    void setVolume(int level) override { volume = level; }
    void setMuted(bool mute) override { muted = mute; }

    std::chrono::milliseconds position() const override { return m_position; }
    std::chrono::milliseconds length() const override { return m_length; }
    bool playing() const override { return m_playing; }
    bool buffering() const override { return false; }
    bool completed() const override { return m_completed; }
    QSize videoSize() const override { return m_size; }
    double rate() const override { return m_rate; }
    bool surfaceAttached() const override { return true; }

    void reportRate(double rate) {
        m_rate = rate;
        m_events.rateChanged(rate);
    }
    void setPosition(std::chrono::milliseconds position) {
        m_position = position;
        m_events.positionChanged(position);
    }
    void setLength(std::chrono::milliseconds length) {
        m_length = length;
        m_events.lengthChanged(length);
    }
    void setPlaying(bool playing) {
        if (playing == m_playing) return;
        m_playing = playing;
        m_events.playingChanged(playing);
    }
    void setCompleted(bool completed) {
        m_completed = completed;
        m_events.completedChanged(completed);
    }
    void setVideoSize(QSize size) {
        m_size = size;
        m_events.videoSizeChanged(size);
    }

    std::vector<Open> opens;
    std::vector<std::chrono::milliseconds> seeks;
    int plays = 0;
    bool holdOpens = false;
    bool opensSucceed = true;
    // The last level and mute it was given; -1 and false before any.
    int volume = -1;
    bool muted = false;

private:
    static QCoro::Task<bool> answer(bool value) { co_return value; }
    void failPending() {
        for (Open &open : opens)
            open.request->settle(false);
    }

    VideoEngineEvents &m_events;
    std::chrono::milliseconds m_position{0};
    std::chrono::milliseconds m_length{0};
    bool m_playing = false;
    bool m_completed = false;
    double m_rate = 1.0;
    QSize m_size;
};

// A media module that makes FakeVideoEngines and plain widgets as their
// surfaces; `engine` is the one made last, while it lives.
class FakeMediaModule final : public MediaModule {
public:
    std::unique_ptr<StreamServer> createStreamServer(const StreamServerSettings &) override {
        throw std::runtime_error("the fake media module serves no files");
    }
    std::unique_ptr<VideoEngine> createEngine(const VideoEngineSettings &, VideoEngineEvents &events) override {
        auto made = std::make_unique<FakeVideoEngine>(events);
        engine = made.get();
        return made;
    }
    QWidget *createSurface(VideoEngine &, std::function<void()>, QWidget *parent) override {
        return new QWidget(parent);
    }
    bool surfaceAttached(const QWidget *) const override { return true; }
    // Not a loaded module: nothing to unload.
    bool quiet() override { return false; }
    void setQuietHandler(std::function<void()>) override {}

    QPointer<FakeVideoEngine> engine;
};

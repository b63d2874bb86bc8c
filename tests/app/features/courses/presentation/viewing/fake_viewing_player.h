/*
 * A test double for ViewingPlayer. Calls from the code under test are recorded in public fields
 * (opens, seeks, plays, volume, muted). The test drives the player's state through the setters,
 * each of which stores its value and emits the matching change signal. open() records a
 * PlayerRequest and returns awaitRequest on it: the request is settled at once with opensSucceed,
 * or, with holdOpens set, left for the test to settle. The destructor settles every recorded
 * request with false.
 */
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

#include <QPointer>
#include <QWidget>

#include "core/player/player_request.h"
#include "features/courses/presentation/viewing/viewing_player.h"

// A player that records what it is asked. Opens answer at once with
// `opensSucceed`, or, with `holdOpens`, wait until the test settles them.
// Position, length, size and playing are set by the test.
class FakeViewingPlayer final : public ViewingPlayer {
public:
    // One call to open(): its arguments, and the request that the returned task waits on, through
    // which a test that holds opens settles it.
    struct Open {
        QString source;
        std::optional<std::chrono::milliseconds> start;
        std::shared_ptr<PlayerRequest> request;
    };

    ~FakeViewingPlayer() override {
        // As the real one: a player that goes fails what is pending.
        for (Open &open : opens)
            open.request->settle(false);
    }

    QCoro::Task<bool> open(QString source, std::optional<std::chrono::milliseconds> start) override {
        auto request = std::make_shared<PlayerRequest>();
        opens.push_back({source, start, request});
        // Each open stops playback first; setPlaying emits only if the player was playing.
        setPlaying(false);
        // With holdOpens set, the request is left for the test to settle through
        // opens.back().request.
        if (!holdOpens) request->settle(opensSucceed);
        return awaitRequest(request);
    }
    QSize videoSize() const override { return m_size; }
    QWidget *createSurface() override { return new QWidget; }

    std::chrono::milliseconds position() const override { return m_position; }
    std::chrono::milliseconds length() const override { return m_length; }
    bool playing() const override { return m_playing; }
    bool completed() const override { return m_completed; }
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
    double rate() const override { return m_rate; }
    void setVolume(int level) override { volume = level; }
    void setMuted(bool mute) override { muted = mute; }
    bool moduleMissing() const override { return missingModule; }
    void reportRate(double rate) {
        m_rate = rate;
        emit rateChanged(rate);
    }

    void setPosition(std::chrono::milliseconds position) {
        m_position = position;
        emit positionChanged(position);
    }
    void setLength(std::chrono::milliseconds length) {
        m_length = length;
        emit lengthChanged(length);
    }
    void setPlaying(bool playing) {
        // Unlike the other setters, this one skips the signal when the value is unchanged, so
        // repeated pause() calls emit nothing.
        if (playing == m_playing) return;
        m_playing = playing;
        emit playingChanged(playing);
    }
    void setCompleted(bool completed) {
        m_completed = completed;
        emit completedChanged(completed);
    }
    void setVideoSize(QSize size) {
        m_size = size;
        emit videoSizeChanged(size);
    }

    std::vector<Open> opens;
    std::vector<std::chrono::milliseconds> seeks;
    int plays = 0;
    bool holdOpens = false;
    bool opensSucceed = true;
    // Stays -1 until setVolume is called, so a test can tell "never set" apart from a level of 0.
    int volume = -1;
    bool muted = false;
    bool missingModule = false;

private:
    static QCoro::Task<bool> answer(bool value) { co_return value; }

    std::chrono::milliseconds m_position{0};
    std::chrono::milliseconds m_length{0};
    bool m_playing = false;
    bool m_completed = false;
    double m_rate = 1.0;
    QSize m_size;
};

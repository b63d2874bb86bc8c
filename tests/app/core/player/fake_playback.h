#pragma once

#include <chrono>
#include <vector>

#include "core/player/playback_control.h"

// A player that only records what it is asked: seeks, rates and volume. Its
// position, length, rate, playing, buffering and completed states are set by
// the test; a rate it accepts is reported at once.
class FakePlayback final : public PlaybackControl {
public:
    std::chrono::milliseconds position() const override { return m_position; }
    std::chrono::milliseconds length() const override { return m_length; }
    bool playing() const override { return m_playing; }
    bool buffering() const override { return m_buffering; }
    bool completed() const override { return m_completed; }
    double rate() const override { return m_rate; }

    void play() override {
        ++plays;
        setPlaying(true);
    }
    void pause() override {
        ++pauses;
        setPlaying(false);
    }
    QCoro::Task<bool> seek(std::chrono::milliseconds position) override {
        seeks.push_back(position);
        return answer(true);
    }
    QCoro::Task<bool> setRate(double rate) override {
        rates.push_back(rate);
        if (acceptsRates) reportRate(rate);
        return answer(acceptsRates);
    }

    void setVolume(int level) override { volume = level; }
    void setMuted(bool mute) override { muted = mute; }

    void setPosition(std::chrono::milliseconds position) {
        m_position = position;
        emit positionChanged(position);
    }
    void setLength(std::chrono::milliseconds length) {
        m_length = length;
        emit lengthChanged(length);
    }
    void setPlaying(bool playing) {
        m_playing = playing;
        emit playingChanged(playing);
    }

    // As the player reports a rate it plays at, whoever set it.
    void reportRate(double rate) {
        m_rate = rate;
        emit rateChanged(rate);
    }

    void setBuffering(bool buffering) {
        m_buffering = buffering;
        emit bufferingChanged(buffering);
    }
    void setCompleted(bool completed) {
        m_completed = completed;
        emit completedChanged(completed);
    }

    std::vector<std::chrono::milliseconds> seeks;
    std::vector<double> rates;
    int plays = 0;
    int pauses = 0;
    bool acceptsRates = true;
    // The last level and mute it was given; -1 and false before any.
    int volume = -1;
    bool muted = false;

private:
    static QCoro::Task<bool> answer(bool value) { co_return value; }

    std::chrono::milliseconds m_position{0};
    std::chrono::milliseconds m_length{0};
    bool m_playing = false;
    bool m_buffering = false;
    bool m_completed = false;
    double m_rate = 1.0;
};

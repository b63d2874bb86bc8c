#pragma once

#include <chrono>

#include <QObject>

#include <qcoro/qcorotask.h>

// What the video overlay and the watch-time tracker drive and read of a
// player: play, pause, seek, rate and volume, the position, the length, the rate it
// plays at, whether it plays, waits for data or has reached the end. VideoPlayer is the real one;
// tests hand a fake.
class PlaybackControl : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    virtual std::chrono::milliseconds position() const = 0;
    // 0 while unknown.
    virtual std::chrono::milliseconds length() const = 0;
    virtual bool playing() const = 0;
    // A player that cannot tell reports neither.
    virtual bool buffering() const { return false; }
    virtual bool completed() const { return false; }
    // The rate it plays at now; 1.0 for a player that cannot tell.
    virtual double rate() const { return 1.0; }

    virtual void play() = 0;
    virtual void pause() = 0;
    // Complete with false when the player refused or lost the request.
    virtual QCoro::Task<bool> seek(std::chrono::milliseconds position) = 0;
    virtual QCoro::Task<bool> setRate(double rate) = 0;
    // The sound: a level from 0 to 100, and the mute over it. A player
    // without sound ignores both.
    virtual void setVolume(int level) { (void)level; }
    virtual void setMuted(bool muted) { (void)muted; }

signals:
    void positionChanged(std::chrono::milliseconds position);
    void lengthChanged(std::chrono::milliseconds length);
    void playingChanged(bool playing);
    void bufferingChanged(bool buffering);
    void completedChanged(bool completed);
    void rateChanged(double rate);
};

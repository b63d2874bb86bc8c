#pragma once

#include <chrono>

#include <QObject>

#include <qcoro/qcorotask.h>

// What the video overlay drives and reads of a player: play, pause, seek and
// rate, the position, the length and whether it plays. VideoPlayer is the
// real one; tests hand the overlay a fake.
class PlaybackControl : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    virtual std::chrono::milliseconds position() const = 0;
    // 0 while unknown.
    virtual std::chrono::milliseconds length() const = 0;
    virtual bool playing() const = 0;

    virtual void play() = 0;
    virtual void pause() = 0;
    // Complete with false when the player refused or lost the request.
    virtual QCoro::Task<bool> seek(std::chrono::milliseconds position) = 0;
    virtual QCoro::Task<bool> setRate(double rate) = 0;

signals:
    void positionChanged(std::chrono::milliseconds position);
    void lengthChanged(std::chrono::milliseconds length);
    void playingChanged(bool playing);
};

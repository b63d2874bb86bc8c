#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include <QSize>
#include <QString>

#include <qcoro/qcorotask.h>

#include "core/player/playback_control.h"
#include "state/providers.h"

class QWidget;
class VideoPlayer;

// The inline player of the course viewing screen: what the screen opens,
// plays and reads, and the surface the video is drawn on. The app's one is
// libmpv's VideoPlayer with its VideoSurface; tests hand the screen a fake
// through viewingPlayerFactoryProvider.
class ViewingPlayer : public PlaybackControl {
    Q_OBJECT

public:
    using PlaybackControl::PlaybackControl;

    // Opens `source` (a web address, or the loopback URL of a stored file)
    // paused at `start`; true once it is loaded.
    virtual QCoro::Task<bool> open(QString source, std::optional<std::chrono::milliseconds> start) = 0;
    // The display size of the video; empty while unknown.
    virtual QSize videoSize() const = 0;
    // The widget the frames are drawn on, made once and owned by the caller.
    virtual QWidget *createSurface() = 0;
    // The libmpv player behind it, if any.
    virtual VideoPlayer *videoPlayer() { return nullptr; }
    // Whether the media module the player needs is not installed.
    virtual bool moduleMissing() const { return false; }

signals:
    void videoSizeChanged(QSize size);
};

using ViewingPlayerFactory = std::function<std::unique_ptr<ViewingPlayer>()>;

// Makes the screen's player: libmpv's, playing stored files only from the
// downloads folder.
extern const state::Provider<ViewingPlayerFactory> viewingPlayerFactoryProvider;

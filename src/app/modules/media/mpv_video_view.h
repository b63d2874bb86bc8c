#pragma once

#include <functional>
#include <memory>

#include <QImage>
#include <QPointer>
#include <QWidget>

#include "modules/media/mpv_video_engine.h"

class UiRelay;
class VideoFrames;

// Shows an MpvVideoEngine's frames: the video contained in the widget,
// centred on black. A plain raster widget that paints the last image the
// render thread finished, so only this area of the window is repainted for
// a frame, with what lies above it (controls, watermark) composed over it as
// usual, and the UI thread never draws video itself. Until a frame at a new
// size comes, the standing one is shown scaled. It attaches the engine's
// renderer when made (the engine loads files only from then on) and lets go
// of it before the widget or the engine goes.
class MpvVideoView final : public QWidget {
    Q_OBJECT

public:
    MpvVideoView(MpvVideoEngine *engine, std::function<void()> frameDrawn, QWidget *parent = nullptr);
    ~MpvVideoView() override;

    bool attached() const { return m_ownsRenderer && m_engine && m_engine->rendererAttached(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void detach();
    void frameFinished();
    QSize pixelSize() const;

    QPointer<MpvVideoEngine> m_engine;
    std::function<void()> m_frameDrawn;
    bool m_ownsRenderer = false;
    std::shared_ptr<UiRelay> m_finished;
    std::shared_ptr<VideoFrames> m_frames;
    // The image last taken from m_frames: valid until the next take.
    QImage m_shown;
};

#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <QImage>
#include <QPointer>
#include <QRegion>
#include <QTimer>
#include <QWidget>

#include "modules/media/mpv_video_engine.h"
#include "modules/media/video_frames.h"

class ComposedLayers;
class UiRelay;

// Shows an MpvVideoEngine's frames: the video contained in the widget,
// centred on black. A plain raster widget that paints the last image the
// render thread finished, with what lies above it (controls, watermark)
// composed over it as usual, and the UI thread never draws video itself.
// On an X display the render thread also puts each frame straight into the
// window wherever no widget covers this one (VideoFrames::WindowTarget), so
// that only the parts under other widgets are repainted for a frame (and
// not even those for the widgets the frames carry, kComposedOverVideo: the
// render thread lays their pictures over each frame, ComposedLayers); once
// frames stop coming the whole widget is painted again, so that the window's
// own picture of it is the frame on the screen. Until a frame at a new size
// comes, the standing one is shown scaled. It attaches the engine's renderer
// when made (the engine loads files only from then on) and lets go of it
// before the widget or the engine goes.
class MpvVideoView final : public QWidget {
    Q_OBJECT

public:
    MpvVideoView(MpvVideoEngine *engine, std::function<void()> frameDrawn, QWidget *parent = nullptr);
    ~MpvVideoView() override;

    bool attached() const { return m_ownsRenderer && m_engine && m_engine->rendererAttached(); }
    // Where the render thread puts frames into the window now; no
    // rectangles when it puts none.
    VideoFrames::WindowTarget windowTarget() const;
    // The part of this widget (its own coordinates) that other widgets
    // cover, as the frames see it.
    QRegion coveredRegion() const;
    // The widgets over it that the frames carry (kComposedOverVideo), bottom
    // first: they cover nothing.
    std::vector<QWidget *> composedLayers() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void detach();
    void frameFinished();
    // The pictures of the layers the frames carry are drawn again if
    // `mayDraw` (not while painting).
    void updateWindowTarget(bool mayDraw);
    QRegion stackAbove(std::vector<QWidget *> &composed) const;
    QSize pixelSize() const;

    QPointer<MpvVideoEngine> m_engine;
    std::function<void()> m_frameDrawn;
    bool m_ownsRenderer = false;
    std::shared_ptr<UiRelay> m_finished;
    std::shared_ptr<VideoFrames> m_frames;
    // The image last taken from m_frames: valid until the next take.
    QImage m_shown;
    // A frame taken that the window has not had yet: drawn once painted.
    bool m_unpainted = false;
    // The covered part as last given to the render thread.
    QRegion m_covered;
    ComposedLayers *m_composed = nullptr;
    // Runs out once frames have stopped coming: the whole widget is
    // painted then.
    QTimer m_settle;
};

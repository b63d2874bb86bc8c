#pragma once

#include <cstddef>
#include <functional>
#include <memory>

#include <QImage>
#include <QPointer>
#include <QWidget>

#include "core/player/mpv_video_engine.h"

// Draws an MpvVideoEngine's frames: the video contained in the widget,
// centred on black. A plain raster widget: each new frame is drawn into an
// image once, at the video's rate, and only this area of the window is
// repainted for it, with what lies above it (controls, watermark) composed
// over it as usual. It attaches the engine's renderer when made (the engine
// loads files only from then on) and frees it before the widget or the
// engine goes.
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
    void drawFrame();

    QPointer<MpvVideoEngine> m_engine;
    std::function<void()> m_frameDrawn;
    bool m_ownsRenderer = false;
    // 64-byte aligned lines, as libmpv's converters want them.
    std::unique_ptr<unsigned char[], void (*)(void *)> m_pixels{nullptr, nullptr};
    QImage m_frame;
    bool m_hasFrame = false;
};

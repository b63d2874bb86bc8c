#pragma once

#include <chrono>

#include <QPointer>
#include <QSize>

class AspectRatioBox;
class CustomVideoControls;
class FloatingWatermark;
class QWidget;

namespace state {
class Container;
}

// The video as both video screens show it: the surface, with the overlay
// controls over it while the video plays, under the learner's drifting
// e-mail, in a box kept at the video's ratio (16:9 until the video tells its
// own). The widgets belong to box(), which the screen lays out; this only
// keeps hold of them.
class WatermarkedVideo {
public:
    static constexpr std::chrono::milliseconds kWatermarkInterval{10000};
    static constexpr double kDefaultRatio = 16.0 / 9.0;

    // `surface` is the widget the player's frames are drawn on.
    WatermarkedVideo(state::Container &container, QWidget *surface);

    AspectRatioBox *box() const { return m_box; }
    FloatingWatermark *watermark() const { return m_watermark; }
    QWidget *surface() const { return m_surface; }
    CustomVideoControls *controls() const { return m_controls; }

    // Puts `controls` over the surface, in place of any there were.
    void showControls(CustomVideoControls *controls);
    // The controls go (later: this may be called from their own settings
    // sheet).
    void dropControls();
    // The box takes the ratio of `videoSize`, or 16:9 while it is unknown.
    void followVideoSize(QSize videoSize);

private:
    QWidget *m_surface;
    QWidget *m_layer;
    FloatingWatermark *m_watermark;
    AspectRatioBox *m_box;
    QPointer<CustomVideoControls> m_controls;
};

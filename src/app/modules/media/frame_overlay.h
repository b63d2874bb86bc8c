#pragma once

#include <cstddef>
#include <vector>

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QRegion>
#include <QRgb>
#include <QSize>

// What the widgets over the video paint on it, kept as pictures the render
// thread lays over each frame it puts into the window itself: an even fill
// of a rectangle, or a picture at a place, in the order they are stacked,
// frame pixels throughout. Made on the UI thread and never changed after, so
// the render thread reads it without a lock.
struct FrameOverlay {
    struct Layer {
        // A fill of `fill` (premultiplied) over `rect`, or `image` at
        // `rect`'s top left when it is not null.
        QRect rect;
        QRgb fill = 0;
        QImage image;
    };
    std::vector<Layer> layers;
};

// `frame` (premultiplied BGRA of `size`, lines `stride` bytes apart) with
// `overlay` over it, written to `into` of the same layout; `frame` stays as
// it was, so that the widget can paint parts of it under the widgets again.
void composeFrame(const unsigned char *frame, unsigned char *into, QSize size, std::size_t stride,
                  const FrameOverlay &overlay);

// Where an overlay of pictures alone (no fill) lies on a frame of `size`:
// the rest of the frame goes as it is.
QRegion picturesArea(const FrameOverlay &overlay, QSize size);
// The same as composeFrame within `area` alone (picturesArea()), for an
// overlay of pictures alone: `into` is left as it was outside it.
void composePictures(const unsigned char *frame, unsigned char *into, QSize size, std::size_t stride,
                     const FrameOverlay &overlay, const QRegion &area);

#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include <QPoint>
#include <QRect>
#include <QSize>

#include "modules/media/video_frames.h"

struct xcb_connection_t;

// Frames put straight into a window through X shared memory, as a dedicated
// player draws them: the display reads the frame where the renderer wrote
// it, so no other copy of it is made on the way. Used by the render thread
// alone, over a connection of its own; an X error (a window gone) comes on
// that connection only and costs nothing but the frame.
class X11FrameOutput {
public:
    // The display connection, shared with the memory it attached.
    struct Connection;

    // None without an X display, its shared memory extension or a 32-bit
    // little-endian pixel layout for 24-bit colour.
    static std::shared_ptr<X11FrameOutput> open();
    ~X11FrameOutput();
    X11FrameOutput(const X11FrameOutput &) = delete;
    X11FrameOutput &operator=(const X11FrameOutput &) = delete;

    // Memory of `bytes` that the display can read; null when it cannot be
    // had (the caller takes heap memory then).
    std::shared_ptr<FramePixels> allocate(std::size_t bytes);

    // Puts the frame of `size` at `origin` of `window`, drawing only within
    // `clip` (window coordinates, device pixels), and returns once the
    // display has read it, so its memory may be drawn into again. False when
    // it did not go there (memory not from allocate(), a window that is not
    // there or not of 24 or 32 bits).
    bool put(const FramePixels &pixels, QSize size, std::size_t stride, std::uint32_t window, QPoint origin,
             const std::vector<QRect> &clip);
    // The same for a frame put from two memories of its layout, each within
    // its own rectangles, returning once the display has read both.
    struct Part {
        const FramePixels *pixels = nullptr;
        std::vector<QRect> clip;
    };
    bool put(const std::vector<Part> &parts, QSize size, std::size_t stride, std::uint32_t window, QPoint origin);

private:
    explicit X11FrameOutput(std::shared_ptr<Connection> connection);
    bool prepareWindow(std::uint32_t window);
    void dropEvents();

    std::shared_ptr<Connection> m_connection;
    std::uint32_t m_window = 0;
    std::uint32_t m_gc = 0;
    std::uint8_t m_depth = 0;
    std::vector<QRect> m_clip;
};

#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>

#include "modules/media/frame_overlay.h"

class UiRelay;

// The memory of one frame: heap memory, or memory the display reads itself
// (X11FrameOutput). Freed when the last holder lets go.
class FramePixels {
public:
    virtual ~FramePixels() = default;
    unsigned char *data() const { return m_data; }

protected:
    unsigned char *m_data = nullptr;
};

// Three images between the render thread, which draws the next frame into
// one, and the widget, which paints the last one finished: one shown, one
// finished and not yet shown, one being drawn. The lock is held only while
// they change hands, never while one is drawn or painted.
//
// Frames are premultiplied BGRA: libmpv writes an opaque alpha over the
// video and a clear black around it, so Qt takes the bytes as they are.
//
// Where the display can read a frame's memory itself, the render thread also
// puts each frame straight into the window, within the part of the widget
// that nothing covers (WindowTarget), so that the widget repaints only what
// lies under the widgets over it.
class VideoFrames {
public:
    // libmpv's own name of the byte order below.
    static constexpr char kRenderFormat[] = "bgra";
    static constexpr QImage::Format kImageFormat = QImage::Format_ARGB32_Premultiplied;

    // `notify` wakes the widget after each finished frame.
    explicit VideoFrames(std::shared_ptr<UiRelay> notify = {});

    struct Target {
        int slot = -1;
        unsigned char *pixels = nullptr;
        QSize size;
        std::size_t stride = 0;
        // The memory drawn into; kept by the slot.
        const FramePixels *memory = nullptr;
    };
    // Render thread: an image of `size` pixels to draw into, neither shown
    // nor waiting to be; none when its memory cannot be had.
    std::optional<Target> beginFrame(QSize size);
    // Render thread: the image drawn is the one to show next; `inWindow`
    // when it was also put into the window.
    void finishFrame(int slot, bool inWindow = false);

    // Widget: the last finished frame, which stays untouched until the next
    // call (a null image before the first). `fresh` tells whether it came
    // since the previous call.
    QImage takeLatest(bool *fresh = nullptr);
    // Whether the frame last taken was put into the window as well.
    bool shownInWindow() const;

    // How many frames were finished.
    std::uint64_t finished() const;

    // Render thread: where the memory of new frames comes from (the heap
    // when not set, or when it gives none).
    using Allocator = std::function<std::shared_ptr<FramePixels>(std::size_t bytes)>;
    void setAllocator(Allocator allocate);

    // Where frames go into the window: its id, where the widget's frame
    // starts in it and at what size (device pixels), and the rectangles of
    // it that nothing covers but what `overlay` has, which is laid over each
    // frame on its way there (the frame itself stays bare). No rectangles:
    // nothing goes there.
    struct WindowTarget {
        std::uint32_t window = 0;
        QPoint origin;
        QSize size;
        std::vector<QRect> clip;
        std::shared_ptr<const FrameOverlay> overlay;
        bool operator==(const WindowTarget &) const = default;
    };
    // Widget: whether it can show frames put into its window at all (set
    // before the renderer is made), and where.
    void setWindowWanted(bool wanted);
    bool windowWanted() const;
    void setWindowTarget(WindowTarget target);
    WindowTarget windowTarget() const;

private:
    struct Slot {
        std::shared_ptr<FramePixels> pixels;
        QSize size;
        std::size_t stride = 0;
        bool inWindow = false;
    };
    static constexpr int kSlots = 3;

    std::shared_ptr<UiRelay> m_notify;
    mutable std::mutex m_mutex;
    std::array<Slot, kSlots> m_slots;
    int m_shown = -1;
    int m_latest = -1;
    int m_drawing = -1;
    std::uint64_t m_finished = 0;
    Allocator m_allocate;
    bool m_windowWanted = false;
    WindowTarget m_window;
};

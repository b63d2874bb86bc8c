#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>

#include <QImage>
#include <QSize>

class UiRelay;

// Three images between the render thread, which draws the next frame into
// one, and the widget, which paints the last one finished: one shown, one
// finished and not yet shown, one being drawn. The lock is held only while
// they change hands, never while one is drawn or painted.
//
// Frames are premultiplied BGRA: libmpv writes an opaque alpha over the
// video and a clear black around it, so Qt takes the bytes as they are.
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
    };
    // Render thread: an image of `size` pixels to draw into, neither shown
    // nor waiting to be; none when its memory cannot be had.
    std::optional<Target> beginFrame(QSize size);
    // Render thread: the image drawn is the one to show next.
    void finishFrame(int slot);

    // Widget: the last finished frame, which stays untouched until the next
    // call (a null image before the first). `fresh` tells whether it came
    // since the previous call.
    QImage takeLatest(bool *fresh = nullptr);

    // How many frames were finished.
    std::uint64_t finished() const;

private:
    struct Slot {
        std::unique_ptr<unsigned char[], void (*)(void *)> pixels{nullptr, nullptr};
        QSize size;
        std::size_t stride = 0;
    };
    static constexpr int kSlots = 3;

    std::shared_ptr<UiRelay> m_notify;
    mutable std::mutex m_mutex;
    std::array<Slot, kSlots> m_slots;
    int m_shown = -1;
    int m_latest = -1;
    int m_drawing = -1;
    std::uint64_t m_finished = 0;
};

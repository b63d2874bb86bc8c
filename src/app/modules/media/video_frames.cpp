/*
 * Hands frames between the render thread and the widget through three slots, known by index under
 * one mutex. beginFrame picks a slot that is neither shown nor waiting and fits its memory to the
 * size. finishFrame makes that slot the latest and wakes the relay, and takeLatest moves the
 * latest to shown. Frame memory comes from the set allocator, or else from aligned heap memory.
 */
#include "modules/media/video_frames.h"

#include <cstdlib>
#include <utility>

#include "core/utils/logger.h"
#include "modules/media/ui_relay.h"

namespace {

// libmpv's converters want lines and pointers 64-byte aligned.
constexpr std::size_t kAlignment = 64;

// Four bytes a pixel, rounded up to 64: a width of 100 gives 400 bytes, stored as 448.
std::size_t alignedStride(int width) {
    const std::size_t bytes = std::size_t(width) * 4;
    return (bytes + kAlignment - 1) / kAlignment * kAlignment;
}

class HeapFramePixels final : public FramePixels {
public:
    explicit HeapFramePixels(unsigned char *memory) { m_data = memory; }
    ~HeapFramePixels() override { std::free(m_data); }
};

std::shared_ptr<FramePixels> heapPixels(std::size_t bytes) {
    // A multiple of the alignment, as aligned_alloc wants.
    auto *memory = static_cast<unsigned char *>(std::aligned_alloc(kAlignment, bytes));
    if (memory == nullptr) return nullptr;
    return std::make_shared<HeapFramePixels>(memory);
}

} // namespace

VideoFrames::VideoFrames(std::shared_ptr<UiRelay> notify) : m_notify(std::move(notify)) {}

std::optional<VideoFrames::Target> VideoFrames::beginFrame(QSize size) {
    if (size.isEmpty()) return std::nullopt;
    int slot = -1;
    Allocator allocate;
    {
        const std::lock_guard lock(m_mutex);
        // Shown and latest hold at most two of the three slots, so one is left.
        for (int i = 0; i < kSlots; ++i)
            if (i != m_shown && i != m_latest) {
                slot = i;
                break;
            }
        // finishFrame accepts only the slot recorded here; the allocator is copied so it can be
        // called outside the lock.
        m_drawing = slot;
        allocate = m_allocate;
    }
    // Not shown and not waiting: the widget never reads it now.
    Slot &target = m_slots[std::size_t(slot)];
    target.inWindow = false;
    // Memory stays while the size does; a new size drops the old memory first, so a failed
    // allocation leaves the slot empty.
    if (target.size != size || target.pixels == nullptr) {
        const std::size_t stride = alignedStride(size.width());
        const std::size_t bytes = stride * std::size_t(size.height());
        target.pixels.reset();
        target.size = QSize();
        std::shared_ptr<FramePixels> memory = allocate ? allocate(bytes) : nullptr;
        if (memory == nullptr) memory = heapPixels(bytes);
        if (memory == nullptr) {
            Logger::e(QStringLiteral("video frames: no memory for a frame of %1 by %2")
                          .arg(size.width())
                          .arg(size.height()));
            const std::lock_guard lock(m_mutex);
            m_drawing = -1;
            return std::nullopt;
        }
        target.pixels = std::move(memory);
        target.size = size;
        target.stride = stride;
    }
    return Target{slot, target.pixels->data(), target.size, target.stride, target.pixels.get()};
}

void VideoFrames::finishFrame(int slot, bool inWindow) {
    {
        const std::lock_guard lock(m_mutex);
        // A slot no longer marked as drawn, as after a failed beginFrame, is ignored.
        if (slot != m_drawing) return;
        m_drawing = -1;
        // An untaken finished frame is replaced here, and its slot is free to draw into again.
        m_latest = slot;
        m_slots[std::size_t(slot)].inWindow = inWindow;
        ++m_finished;
    }
    if (m_notify) m_notify->wake();
}

QImage VideoFrames::takeLatest(bool *fresh) {
    const std::lock_guard lock(m_mutex);
    const bool isNew = m_latest >= 0;
    if (isNew) {
        // From here on, the slot shown before is free for beginFrame.
        m_shown = std::exchange(m_latest, -1);
    }
    if (fresh != nullptr) *fresh = isNew;
    if (m_shown < 0) return QImage();
    const Slot &shown = m_slots[std::size_t(m_shown)];
    // Wraps the slot's memory without copying; beginFrame never picks the shown slot, so it stays
    // untouched until a later take.
    return QImage(shown.pixels->data(), shown.size.width(), shown.size.height(), qsizetype(shown.stride),
                  kImageFormat);
}

bool VideoFrames::shownInWindow() const {
    const std::lock_guard lock(m_mutex);
    return m_shown >= 0 && m_slots[std::size_t(m_shown)].inWindow;
}

std::uint64_t VideoFrames::finished() const {
    const std::lock_guard lock(m_mutex);
    return m_finished;
}

void VideoFrames::setAllocator(Allocator allocate) {
    const std::lock_guard lock(m_mutex);
    m_allocate = std::move(allocate);
}

void VideoFrames::setWindowWanted(bool wanted) {
    const std::lock_guard lock(m_mutex);
    m_windowWanted = wanted;
}

bool VideoFrames::windowWanted() const {
    const std::lock_guard lock(m_mutex);
    return m_windowWanted;
}

void VideoFrames::setWindowTarget(WindowTarget target) {
    const std::lock_guard lock(m_mutex);
    m_window = std::move(target);
}

VideoFrames::WindowTarget VideoFrames::windowTarget() const {
    const std::lock_guard lock(m_mutex);
    return m_window;
}

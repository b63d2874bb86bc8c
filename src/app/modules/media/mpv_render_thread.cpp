#include "modules/media/mpv_render_thread.h"

#include <algorithm>
#include <cstring>
#include <system_error>
#include <thread>
#include <utility>

#include <mpv/client.h>
#include <mpv/render.h>

#include "core/utils/logger.h"
#include "core/utils/release_freed_memory.h"
#include "modules/media/frame_overlay.h"
#include "modules/media/module_activity.h"
#include "modules/media/x11_frame_output.h"

struct MpvRenderThread::Shared {
    mpv_handle *handle = nullptr;
    std::function<void()> rendererChanged;
    std::thread::id uiThread;

    std::mutex mutex;
    std::condition_variable wake;
    // What the UI thread asks for.
    std::uint64_t attachment = 0;
    std::shared_ptr<VideoFrames> frames;
    QSize size;
    bool redraw = false;
    bool finishing = false;
    mpv_handle *destroy = nullptr;
    std::function<void()> afterDestroy;
    // What libmpv asks for.
    bool update = false;
    // What the thread reports.
    RendererState state;
    Counts counts;
};

MpvRenderThread::MpvRenderThread(mpv_handle *handle, std::function<void()> rendererChanged,
                                 ModuleActivity *activity)
    : m_shared(std::make_shared<Shared>()) {
    m_shared->handle = handle;
    m_shared->rendererChanged = std::move(rendererChanged);
    m_shared->uiThread = std::this_thread::get_id();
    try {
        // Never waited for: see finish().
        if (activity != nullptr)
            activity->startThread([shared = m_shared]() mutable { run(std::move(shared)); });
        else
            std::thread(&MpvRenderThread::run, m_shared).detach();
        m_running = true;
    } catch (const std::system_error &) {
        Logger::e(QStringLiteral("video engine: the render thread could not start"));
    }
}

MpvRenderThread::~MpvRenderThread() {
    if (!m_shared->finishing) finish(nullptr, {});
}

std::uint64_t MpvRenderThread::attach(std::shared_ptr<VideoFrames> frames) {
    std::uint64_t attachment = 0;
    {
        const std::lock_guard lock(m_shared->mutex);
        attachment = ++m_shared->attachment;
        m_shared->frames = std::move(frames);
        m_shared->redraw = true;
    }
    m_shared->wake.notify_one();
    return attachment;
}

void MpvRenderThread::detach() {
    {
        const std::lock_guard lock(m_shared->mutex);
        m_shared->frames.reset();
    }
    m_shared->wake.notify_one();
}

void MpvRenderThread::resize(QSize pixels) {
    {
        const std::lock_guard lock(m_shared->mutex);
        if (pixels == m_shared->size) return;
        m_shared->size = pixels;
        m_shared->redraw = true;
    }
    m_shared->wake.notify_one();
}

MpvRenderThread::RendererState MpvRenderThread::rendererState() const {
    const std::lock_guard lock(m_shared->mutex);
    return m_shared->state;
}

MpvRenderThread::Counts MpvRenderThread::counts() const {
    const std::lock_guard lock(m_shared->mutex);
    return m_shared->counts;
}

void MpvRenderThread::finish(mpv_handle *handle, std::function<void()> afterDestroy) {
    {
        const std::lock_guard lock(m_shared->mutex);
        m_shared->finishing = true;
        m_shared->frames.reset();
        m_shared->destroy = handle;
        m_shared->afterDestroy = std::move(afterDestroy);
    }
    m_shared->wake.notify_one();
    // Without a thread there is no renderer either: the core goes here.
    if (!m_running) tearDown(*m_shared);
}

void MpvRenderThread::frameDue(void *data) {
    auto *shared = static_cast<Shared *>(data);
    {
        const std::lock_guard lock(shared->mutex);
        shared->update = true;
    }
    shared->wake.notify_one();
}

void MpvRenderThread::run(std::shared_ptr<Shared> shared) {
    mpv_render_context *context = nullptr;
    std::shared_ptr<VideoFrames> frames;
    // Made with the first renderer whose widget can take frames put into its
    // window, kept for the thread's life.
    std::shared_ptr<X11FrameOutput> output;
    bool outputTried = false;
    Composed composed;
    // The last attachment a renderer was made (or tried) for.
    std::uint64_t handled = 0;
    std::unique_lock lock(shared->mutex);
    for (;;) {
        shared->wake.wait(lock, [&] {
            return shared->finishing || shared->attachment != handled ||
                   (context != nullptr && (shared->frames == nullptr || shared->update || shared->redraw));
        });
        if (context != nullptr &&
            (shared->finishing || shared->frames == nullptr || shared->attachment != handled)) {
            lock.unlock();
            mpv_render_context_set_update_callback(context, nullptr, nullptr);
            mpv_render_context_free(std::exchange(context, nullptr));
            composed = {};
            frames->setAllocator({});
            frames.reset();
            lock.lock();
            continue;
        }
        if (shared->finishing) break;
        if (shared->attachment != handled) {
            handled = shared->attachment;
            if (shared->frames == nullptr) continue;
            frames = shared->frames;
            shared->update = false;
            lock.unlock();
            // Drawn into memory and shown by a plain widget: the window
            // stays raster and the controls above the video are composed
            // as any other widgets.
            char api[] = MPV_RENDER_API_TYPE_SW;
            mpv_render_param params[] = {
                {MPV_RENDER_PARAM_API_TYPE, api},
                {MPV_RENDER_PARAM_INVALID, nullptr},
            };
            if (mpv_render_context_create(&context, shared->handle, params) < 0) {
                Logger::e(QStringLiteral("video engine: libmpv could not start its renderer"));
                context = nullptr;
                frames.reset();
            } else {
                mpv_render_context_set_update_callback(context, &MpvRenderThread::frameDue, shared.get());
                if (frames->windowWanted() && !outputTried) {
                    outputTried = true;
                    output = X11FrameOutput::open();
                }
                if (output && frames->windowWanted())
                    frames->setAllocator([output](std::size_t bytes) { return output->allocate(bytes); });
            }
            lock.lock();
            shared->state = RendererState{handled, context != nullptr};
            lock.unlock();
            if (shared->rendererChanged) shared->rendererChanged();
            lock.lock();
            continue;
        }
        const bool update = std::exchange(shared->update, false);
        const bool redraw = std::exchange(shared->redraw, false);
        const QSize size = shared->size;
        lock.unlock();
        // Only a new frame is worth drawing, or the standing one at a new
        // size: the video's own rate, no faster.
        const bool due = update && (mpv_render_context_update(context) & MPV_RENDER_UPDATE_FRAME) != 0;
        if (due || redraw) render(*shared, context, *frames, output.get(), composed, size);
        lock.lock();
    }
    lock.unlock();
    tearDown(*shared);
}

void MpvRenderThread::render(Shared &shared, mpv_render_context *context, VideoFrames &frames,
                             X11FrameOutput *output, Composed &composed, QSize size) {
    const std::optional<VideoFrames::Target> target = frames.beginFrame(size);
    if (!target) return;
    int dimensions[2] = {target->size.width(), target->size.height()};
    char format[sizeof VideoFrames::kRenderFormat];
    std::memcpy(format, VideoFrames::kRenderFormat, sizeof format);
    std::size_t stride = target->stride;
    mpv_render_param params[] = {
        {MPV_RENDER_PARAM_SW_SIZE, dimensions},
        {MPV_RENDER_PARAM_SW_FORMAT, format},
        {MPV_RENDER_PARAM_SW_STRIDE, &stride},
        {MPV_RENDER_PARAM_SW_POINTER, target->pixels},
        {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    // May wait here for the frame's display time.
    if (mpv_render_context_render(context, params) < 0) return;
    {
        const std::lock_guard lock(shared.mutex);
        ++shared.counts.rendered;
        if (std::this_thread::get_id() == shared.uiThread) ++shared.counts.renderedOnUiThread;
    }
    // Into the window where nothing covers the widget, from the memory it
    // was drawn in; the widget paints the rest. Only a frame of the size the
    // widget has now: one of the size before would land beside it.
    bool inWindow = false;
    bool withOverlay = false;
    if (output != nullptr) {
        const VideoFrames::WindowTarget window = frames.windowTarget();
        withOverlay = window.overlay != nullptr && !window.overlay->layers.empty();
        inWindow = !window.clip.empty() && window.size == target->size &&
                   putIntoWindow(*target, window, *output, composed);
    }
    if (inWindow) {
        const std::lock_guard lock(shared.mutex);
        ++shared.counts.inWindow;
        if (withOverlay) ++shared.counts.composed;
    }
    frames.finishFrame(target->slot, inWindow);
}

bool MpvRenderThread::putIntoWindow(const VideoFrames::Target &target, const VideoFrames::WindowTarget &window,
                                    X11FrameOutput &output, Composed &composed) {
    if (window.overlay == nullptr || window.overlay->layers.empty())
        return output.put(*target.memory, target.size, target.stride, window.window, window.origin, window.clip);
    // The frame stays bare for the widget, which paints it under the
    // widgets over it: the overlay goes over a copy of it, made in the same
    // pass, in memory the display reads.
    const std::size_t bytes = target.stride * std::size_t(target.size.height());
    if (composed.pixels == nullptr || composed.bytes != bytes) {
        composed.pixels = output.allocate(bytes);
        composed.bytes = composed.pixels ? bytes : 0;
    }
    // Without it the widget paints the whole frame, the overlay's widgets
    // over it.
    if (composed.pixels == nullptr) return false;
    const FrameOverlay &overlay = *window.overlay;
    const bool filled = std::any_of(overlay.layers.begin(), overlay.layers.end(),
                                    [](const FrameOverlay::Layer &layer) { return layer.image.isNull(); });
    if (filled) {
        composeFrame(target.pixels, composed.pixels->data(), target.size, target.stride, overlay);
        return output.put(*composed.pixels, target.size, target.stride, window.window, window.origin, window.clip);
    }
    // Pictures alone (the watermark): the frame goes as it is but where they
    // lie, which goes from the copy made there alone.
    const QRegion area = picturesArea(overlay, target.size);
    composePictures(target.pixels, composed.pixels->data(), target.size, target.stride, overlay, area);
    QRegion open;
    for (const QRect &rect : window.clip) open += rect;
    const QRegion under = area.translated(window.origin);
    X11FrameOutput::Part bare{target.memory, {}};
    X11FrameOutput::Part laid{composed.pixels.get(), {}};
    for (const QRect &rect : open.subtracted(under)) bare.clip.push_back(rect);
    for (const QRect &rect : open.intersected(under)) laid.clip.push_back(rect);
    return output.put({bare, laid}, target.size, target.stride, window.window, window.origin);
}

void MpvRenderThread::tearDown(Shared &shared) {
    mpv_handle *handle = nullptr;
    std::function<void()> afterDestroy;
    {
        const std::lock_guard lock(shared.mutex);
        handle = std::exchange(shared.destroy, nullptr);
        afterDestroy = std::exchange(shared.afterDestroy, {});
    }
    if (handle == nullptr) return;
    mpv_terminate_destroy(handle);
    if (afterDestroy) afterDestroy();
    // The player's caches and frames were freed on many threads; give the
    // pages back rather than keep them in the allocator's arenas.
    releaseFreedMemory();
}

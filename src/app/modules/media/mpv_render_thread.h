#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

#include <QSize>

#include "modules/media/video_frames.h"

struct mpv_handle;
struct mpv_render_context;
class ModuleActivity;
class X11FrameOutput;

// The thread that owns libmpv's renderer (its software API) for one player:
// it makes the render context when a widget attaches, draws each new frame
// into the widget's VideoFrames at the size the widget asks for (and puts it
// into the widget's window where the widget asks, X11FrameOutput), and frees
// the context when the widget lets go. libmpv may hold it in the render call
// until the frame's display time; nothing else ever waits for it.
//
// Made and driven from the UI thread. Nothing waits for the thread: after
// finish() it frees the renderer, destroys the player's core and ends, so a
// core that is slow to stop (a stalled network read) keeps neither the UI
// thread nor the process's exit waiting. Started through the module's
// activity it is joined there once it has ended; else it runs detached.
class MpvRenderThread {
public:
    // `rendererChanged` is called on the render thread after each attempt to
    // make the renderer; `handle` outlives the thread's use of it (finish()).
    MpvRenderThread(mpv_handle *handle, std::function<void()> rendererChanged, ModuleActivity *activity = nullptr);
    ~MpvRenderThread();
    MpvRenderThread(const MpvRenderThread &) = delete;
    MpvRenderThread &operator=(const MpvRenderThread &) = delete;

    // Asks for a renderer drawing into `frames`; returns the attachment's
    // number, which rendererState() reports once it is made (or not).
    std::uint64_t attach(std::shared_ptr<VideoFrames> frames);
    void detach();
    // The size in pixels frames are drawn at; the current frame is drawn
    // again at a new one.
    void resize(QSize pixels);

    struct RendererState {
        std::uint64_t attachment = 0;
        bool made = false;
    };
    RendererState rendererState() const;

    // Frames drawn, and how many of those on the thread this was made on,
    // the UI thread (none, unless the renderer is called from there).
    struct Counts {
        std::uint64_t rendered = 0;
        std::uint64_t renderedOnUiThread = 0;
        // Those also put straight into the window.
        std::uint64_t inWindow = 0;
        // Of those, the ones put with the widgets' overlay laid over them.
        std::uint64_t composed = 0;
    };
    Counts counts() const;

    // Ends the thread once the renderer is freed, after destroying `handle`
    // and then running `afterDestroy` there. Called once, last.
    void finish(mpv_handle *handle, std::function<void()> afterDestroy);

private:
    struct Shared;
    static void run(std::shared_ptr<Shared> shared);
    static void frameDue(void *shared);
    // The memory frames with an overlay over them are put from.
    struct Composed {
        std::shared_ptr<FramePixels> pixels;
        std::size_t bytes = 0;
    };
    static void render(Shared &shared, mpv_render_context *context, VideoFrames &frames, X11FrameOutput *output,
                       Composed &composed, QSize size);
    static bool putIntoWindow(const VideoFrames::Target &target, const VideoFrames::WindowTarget &window,
                              X11FrameOutput &output, Composed &composed);
    static void tearDown(Shared &shared);
    bool m_running = false;
    std::shared_ptr<Shared> m_shared;
};

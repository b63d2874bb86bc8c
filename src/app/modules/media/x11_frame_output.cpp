/*
 * Puts frames straight into an X window through the shared-memory extension, on an xcb connection
 * of its own. open gives an output only when a display is named, the extension is present and
 * depth-24 pixels are 32 bits, low byte first. allocate makes segments the server attaches, and
 * put copies them into the window within clip rectangles, then waits for a round trip before the
 * memory is drawn into again. The output and each segment share the connection, so it closes after
 * the last of them goes.
 */
#include "modules/media/x11_frame_output.h"

#include <cstdlib>
#include <utility>

#include <sys/ipc.h>
#include <sys/shm.h>

#include <xcb/shm.h>
#include <xcb/xcb.h>

#include "core/utils/logger.h"

// Disconnects once the output and every segment holding it have gone.
struct X11FrameOutput::Connection {
    xcb_connection_t *xcb = nullptr;
    ~Connection() {
        if (xcb != nullptr) xcb_disconnect(xcb);
    }
};

namespace {

// A segment of shared memory the display has attached, read only.
class SharedFramePixels final : public FramePixels {
public:
    SharedFramePixels(std::shared_ptr<X11FrameOutput::Connection> connection, xcb_shm_seg_t segment, void *memory)
        : m_connection(std::move(connection)), m_segment(segment) {
        m_data = static_cast<unsigned char *>(memory);
    }
    // The server's side is detached and flushed before the local mapping goes.
    ~SharedFramePixels() override {
        xcb_shm_detach(m_connection->xcb, m_segment);
        xcb_flush(m_connection->xcb);
        shmdt(m_data);
    }
    xcb_shm_seg_t segment() const { return m_segment; }
    const X11FrameOutput::Connection *connection() const { return m_connection.get(); }

private:
    std::shared_ptr<X11FrameOutput::Connection> m_connection;
    xcb_shm_seg_t m_segment;
};

// True only when the server's image byte order is least significant first and its depth-24 pixmap
// format uses 32 bits a pixel.
bool layoutIsBgrx(const xcb_setup_t *setup) {
    if (setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST) return false;
    for (xcb_format_iterator_t format = xcb_setup_pixmap_formats_iterator(setup); format.rem > 0;
         xcb_format_next(&format))
        if (format.data->depth == 24) return format.data->bits_per_pixel == 32;
    return false;
}

} // namespace

X11FrameOutput::X11FrameOutput(std::shared_ptr<Connection> connection) : m_connection(std::move(connection)) {}

X11FrameOutput::~X11FrameOutput() {
    if (m_gc != 0) xcb_free_gc(m_connection->xcb, m_gc);
    xcb_flush(m_connection->xcb);
}

std::shared_ptr<X11FrameOutput> X11FrameOutput::open() {
    if (std::getenv("DISPLAY") == nullptr) return nullptr;
    auto connection = std::make_shared<Connection>();
    connection->xcb = xcb_connect(nullptr, nullptr);
    // On a failed connect, the Connection destructor still disconnects the returned object, as on
    // each early return below.
    if (xcb_connection_has_error(connection->xcb) != 0) return nullptr;
    const xcb_query_extension_reply_t *shm = xcb_get_extension_data(connection->xcb, &xcb_shm_id);
    if (shm == nullptr || shm->present == 0 || !layoutIsBgrx(xcb_get_setup(connection->xcb))) return nullptr;
    return std::shared_ptr<X11FrameOutput>(new X11FrameOutput(std::move(connection)));
}

std::shared_ptr<FramePixels> X11FrameOutput::allocate(std::size_t bytes) {
    const int id = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (id < 0) return nullptr;
    void *memory = shmat(id, nullptr, 0);
    if (memory == reinterpret_cast<void *>(-1)) {
        shmctl(id, IPC_RMID, nullptr);
        return nullptr;
    }
    xcb_connection_t *xcb = m_connection->xcb;
    const xcb_shm_seg_t segment = xcb_generate_id(xcb);
    // The checked request waits for the server's reply, so the segment is either attached or
    // refused before going on; the final 1 attaches it read only.
    xcb_generic_error_t *error = xcb_request_check(xcb, xcb_shm_attach_checked(xcb, segment, std::uint32_t(id), 1));
    // Attached by both sides now (or not at all): it goes once both let go.
    shmctl(id, IPC_RMID, nullptr);
    if (error != nullptr) {
        std::free(error);
        shmdt(memory);
        return nullptr;
    }
    return std::make_shared<SharedFramePixels>(m_connection, segment, memory);
}

bool X11FrameOutput::prepareWindow(std::uint32_t window) {
    // Same window: the GC and depth found earlier stand, and only depths 24 and 32 take these
    // images.
    if (window == m_window && m_gc != 0) return m_depth == 24 || m_depth == 32;
    xcb_connection_t *xcb = m_connection->xcb;
    if (m_gc != 0) xcb_free_gc(xcb, std::exchange(m_gc, 0));
    m_window = window;
    // The new GC starts with no clip, so the cached clip is forgotten.
    m_clip.clear();
    xcb_get_geometry_reply_t *geometry = xcb_get_geometry_reply(xcb, xcb_get_geometry(xcb, window), nullptr);
    if (geometry == nullptr) {
        m_depth = 0;
        return false;
    }
    m_depth = geometry->depth;
    std::free(geometry);
    const std::uint32_t noExposures = 0;
    m_gc = xcb_generate_id(xcb);
    // Graphics exposures are off, so copies through this GC make the server send no exposure
    // events.
    xcb_create_gc(xcb, m_gc, window, XCB_GC_GRAPHICS_EXPOSURES, &noExposures);
    return m_depth == 24 || m_depth == 32;
}

void X11FrameOutput::dropEvents() {
    // Nothing is asked of the display's events; errors of frames that went
    // to a window no longer there end up here.
    while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection->xcb))
        std::free(event);
}

bool X11FrameOutput::put(const FramePixels &pixels, QSize size, std::size_t stride, std::uint32_t window,
                         QPoint origin, const std::vector<QRect> &clip) {
    return put(std::vector<Part>{Part{&pixels, clip}}, size, stride, window, origin);
}

bool X11FrameOutput::put(const std::vector<Part> &parts, QSize size, std::size_t stride, std::uint32_t window,
                         QPoint origin) {
    if (window == 0) return false;
    bool any = false;
    for (const Part &part : parts) {
        const auto *shared = dynamic_cast<const SharedFramePixels *>(part.pixels);
        // Every part must be a segment of this connection; any other memory fails the whole put
        // before a request is sent.
        if (shared == nullptr || shared->connection() != m_connection.get()) return false;
        any = any || !part.clip.empty();
    }
    // Also false when every clip is empty, when the window's geometry cannot be read, or when its
    // depth is not 24 or 32.
    if (!any || !prepareWindow(window)) return false;
    xcb_connection_t *xcb = m_connection->xcb;
    for (const Part &part : parts) {
        if (part.clip.empty()) continue;
        // A clip equal to the one last set on the GC sends no request.
        if (part.clip != m_clip) {
            std::vector<xcb_rectangle_t> rectangles;
            rectangles.reserve(part.clip.size());
            for (const QRect &rect : part.clip)
                rectangles.push_back(xcb_rectangle_t{std::int16_t(rect.x()), std::int16_t(rect.y()),
                                                     std::uint16_t(rect.width()), std::uint16_t(rect.height())});
            xcb_set_clip_rectangles(xcb, XCB_CLIP_ORDERING_UNSORTED, m_gc, 0, 0, std::uint32_t(rectangles.size()),
                                    rectangles.data());
            m_clip = part.clip;
        }
        const auto *shared = static_cast<const SharedFramePixels *>(part.pixels);
        // Each part puts the whole frame at origin, and its clip keeps only its rectangles. The
        // source image is stride over four pixels wide, so the source width given keeps line
        // padding out.
        xcb_shm_put_image(xcb, window, m_gc, std::uint16_t(stride / 4), std::uint16_t(size.height()), 0, 0,
                          std::uint16_t(size.width()), std::uint16_t(size.height()), std::int16_t(origin.x()),
                          std::int16_t(origin.y()), m_depth, XCB_IMAGE_FORMAT_Z_PIXMAP, 0, shared->segment(), 0);
    }
    // The display reads the memory while it handles the request: once it
    // answers the next one, the memory is free to draw into again.
    xcb_get_input_focus_reply_t *reply = xcb_get_input_focus_reply(xcb, xcb_get_input_focus(xcb), nullptr);
    const bool answered = reply != nullptr;
    std::free(reply);
    dropEvents();
    if (!answered) Logger::e(QStringLiteral("video frames: the display stopped answering"));
    // False when no reply came or the connection has broken.
    return answered && xcb_connection_has_error(xcb) == 0;
}

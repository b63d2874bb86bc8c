/*
 * Opens one Xlib connection per object and uses it to find a viewable window by its title and
 * owning pid, read a window's size and ask a window to close. findMappedWindow hands the default
 * root to findIn, which walks the tree depth-first and tests each window's map state, then its
 * title (titleOf) and pid (pidOf), before descending into its children. Every public call gives an
 * empty result (0, an empty QSize or false) when the display did not open. XSetErrorHandler is
 * process-wide, so once any client has opened, X errors from every connection in the process are
 * ignored.
 */
#include "x11_client.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

// Windows come and go while the tree is walked; an error about one that just
// vanished must not end the test process, which is Xlib's default.
int ignoreXError(Display *, XErrorEvent *) { return 0; }

} // namespace

// XOpenDisplay(nullptr) takes the display from DISPLAY; the handler is only installed when that
// succeeds.
X11Client::X11Client() : display_(XOpenDisplay(nullptr)) {
    if (display_ != nullptr)
        XSetErrorHandler(ignoreXError);
}

X11Client::~X11Client() {
    if (display_ != nullptr)
        XCloseDisplay(display_);
}

unsigned long X11Client::findMappedWindow(const QString &title, qint64 pid) const {
    if (display_ == nullptr)
        return 0;
    // Only the root of the default screen is searched.
    return findIn(DefaultRootWindow(display_), title, pid);
}

// Pre-order walk: a matching window is returned before its children are examined, and among
// siblings the first matching subtree in XQueryTree's order (bottom to top in stacking order)
// wins.
unsigned long X11Client::findIn(unsigned long window, const QString &title, qint64 pid) const {
    XWindowAttributes attributes;
    // The && chain fetches the title and pid only for viewable windows, and IsViewable already
    // needs every ancestor mapped; a window that vanished fails XGetWindowAttributes and is simply
    // not matched here.
    if (XGetWindowAttributes(display_, window, &attributes) != 0 &&
        attributes.map_state == IsViewable && titleOf(window) == title && pidOf(window) == pid)
        return window;

    Window root = 0;
    Window parent = 0;
    Window *children = nullptr;
    unsigned int count = 0;
    // A zero status, as for a window destroyed mid-walk, counts as no match rather than an error.
    if (XQueryTree(display_, window, &root, &parent, &children, &count) == 0)
        return 0;
    unsigned long found = 0;
    // The loop stops at the first non-zero result, so later siblings are never visited.
    for (unsigned int i = 0; i < count && found == 0; ++i)
        found = findIn(children[i], title, pid);
    // The list is freed on every path after a successful query; with zero children it may be null.
    if (children != nullptr)
        XFree(children);
    return found;
}

// Prefers the UTF-8 _NET_WM_NAME and falls back to WM_NAME decoded as Latin-1; an empty or
// non-UTF8_STRING _NET_WM_NAME also falls through to WM_NAME.
QString X11Client::titleOf(unsigned long window) const {
    // Atoms are interned on every call with only_if_exists False, so they are created on the
    // server when absent.
    const Atom netWmName = XInternAtom(display_, "_NET_WM_NAME", False);
    const Atom utf8String = XInternAtom(display_, "UTF8_STRING", False);
    Atom type = 0;
    int format = 0;
    unsigned long items = 0;
    unsigned long remaining = 0;
    unsigned char *data = nullptr;
    // The length is counted in 32-bit units, so at most 4096 bytes of title are read.
    if (XGetWindowProperty(display_, window, netWmName, 0, 1024, False, utf8String, &type,
                           &format, &items, &remaining, &data) == Success &&
        data != nullptr) {
        // For an 8-bit property, items counts bytes, so a 5-byte title becomes fromUtf8(data, 5).
        const QString title = type == utf8String && format == 8
                                  ? QString::fromUtf8(reinterpret_cast<const char *>(data),
                                                      static_cast<qsizetype>(items))
                                  : QString();
        XFree(data);
        if (!title.isEmpty())
            return title;
    }
    char *name = nullptr;
    // A missing WM_NAME or a null name yields an empty QString, which never equals a non-empty
    // title.
    if (XFetchName(display_, window, &name) == 0 || name == nullptr)
        return {};
    const QString title = QString::fromLatin1(name);
    XFree(name);
    return title;
}

// -1 marks a missing or malformed _NET_WM_PID.
qint64 X11Client::pidOf(unsigned long window) const {
    const Atom netWmPid = XInternAtom(display_, "_NET_WM_PID", False);
    Atom type = 0;
    int format = 0;
    unsigned long items = 0;
    unsigned long remaining = 0;
    unsigned char *data = nullptr;
    // Requests a single 32-bit CARDINAL unit, the size of one pid.
    if (XGetWindowProperty(display_, window, netWmPid, 0, 1, False, XA_CARDINAL, &type, &format,
                           &items, &remaining, &data) != Success ||
        data == nullptr)
        return -1;
    // Xlib hands 32-bit items as longs.
    const qint64 pid = type == XA_CARDINAL && format == 32 && items == 1
                           ? static_cast<qint64>(*reinterpret_cast<const long *>(data))
                           : -1;
    XFree(data);
    return pid;
}

// An invalid QSize is returned when the display is closed or the window is gone; width and height
// exclude the border.
QSize X11Client::size(unsigned long window) const {
    XWindowAttributes attributes;
    if (display_ == nullptr || XGetWindowAttributes(display_, window, &attributes) == 0)
        return {};
    return {attributes.width, attributes.height};
}

// The window's WM_PROTOCOLS list is checked first because ICCCM clients that do not list
// WM_DELETE_WINDOW must not be sent it.
bool X11Client::sendDeleteWindow(unsigned long window) const {
    if (display_ == nullptr)
        return false;
    const Atom wmProtocols = XInternAtom(display_, "WM_PROTOCOLS", False);
    const Atom wmDeleteWindow = XInternAtom(display_, "WM_DELETE_WINDOW", False);

    Atom *protocols = nullptr;
    int count = 0;
    bool takesPart = false;
    // A zero return means the property is missing, leaving takesPart false.
    if (XGetWMProtocols(display_, window, &protocols, &count) != 0) {
        for (int i = 0; i < count; ++i)
            takesPart = takesPart || protocols[i] == wmDeleteWindow;
        XFree(protocols);
    }
    if (!takesPart)
        return false;

    // Zero-initialised so unused fields and data.l[2..4] are zero; l[0] carries the protocol atom
    // and l[1] the timestamp, the ICCCM layout for WM_PROTOCOLS messages.
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = wmProtocols;
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(wmDeleteWindow);
    event.xclient.data.l[1] = CurrentTime;
    // An empty event mask with propagate False delivers the event to the client that created the
    // window.
    const bool sent = XSendEvent(display_, window, False, NoEventMask, &event) != 0;
    // XSync waits for the server so the request has been processed before the test goes on.
    XSync(display_, False);
    return sent;
}

#include "core/player/video_surface.h"

#include <QOpenGLContext>
#include <QOpenGLFunctions>

#include "core/player/video_player.h"

namespace {

void *glProcAddress(void *, const char *name) {
    QOpenGLContext *context = QOpenGLContext::currentContext();
    return context != nullptr ? reinterpret_cast<void *>(context->getProcAddress(name)) : nullptr;
}

} // namespace

VideoSurface::VideoSurface(VideoPlayer *player, QWidget *parent) : QOpenGLWidget(parent), m_player(player) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The player goes first: free its renderer while it still can.
    if (m_player) connect(m_player, &VideoPlayer::closing, this, &VideoSurface::detach, Qt::DirectConnection);
}

VideoSurface::~VideoSurface() {
    detach();
    // The context goes in the base class's destructor: no call back here.
    if (context() != nullptr) disconnect(context(), nullptr, this, nullptr);
}

bool VideoSurface::attached() const {
    return m_ownsRenderer && m_player && m_player->rendererAttached();
}

void VideoSurface::initializeGL() {
    // A new top-level window gives the widget a new context: the renderer
    // of the old one must go with it.
    connect(context(), &QOpenGLContext::aboutToBeDestroyed, this, &VideoSurface::detach, Qt::UniqueConnection);
    if (m_player && !m_player->rendererAttached())
        m_ownsRenderer = m_player->attachRenderer(&glProcAddress, nullptr, [this] { update(); });
}

void VideoSurface::paintGL() {
    if (!attached()) {
        QOpenGLFunctions *gl = context()->functions();
        gl->glClearColor(0, 0, 0, 1);
        gl->glClear(GL_COLOR_BUFFER_BIT);
        return;
    }
    const qreal ratio = devicePixelRatioF();
    m_player->renderFrame(int(defaultFramebufferObject()), QSize(qRound(width() * ratio), qRound(height() * ratio)));
    emit frameDrawn();
}

void VideoSurface::detach() {
    if (!attached()) return;
    // libmpv frees its GL objects: our context must be current.
    const bool ownContext = context() != nullptr && isValid();
    if (ownContext) makeCurrent();
    m_player->detachRenderer();
    m_ownsRenderer = false;
    if (ownContext) doneCurrent();
}

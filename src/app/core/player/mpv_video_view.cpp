/*
 * Attaches the engine's renderer when the view is made, has it render each frame into a CPU-side
 * image sized to the widget in device pixels, and paints that image, or black while none is ready.
 * drawFrame runs from the engine's render callback and again on each resize, and reallocates the
 * pixel buffer only when the device-pixel size changes. detach frees the renderer when the engine
 * signals closing or when the view is destroyed, and attached() stops all drawing after that.
 */
#include "core/player/mpv_video_view.h"

#include <cstdlib>

#include <QPaintEvent>
#include <QPainter>

namespace {

constexpr std::size_t kAlignment = 64;

std::size_t alignedStride(int width) {
    const std::size_t bytes = std::size_t(width) * 4;
    // Rounds the line's byte width up to a multiple of 64: a width of 100 pixels is 400 bytes,
    // stored as 448.
    return (bytes + kAlignment - 1) / kAlignment * kAlignment;
}

} // namespace

MpvVideoView::MpvVideoView(MpvVideoEngine *engine, std::function<void()> frameDrawn, QWidget *parent)
    : QWidget(parent), m_engine(engine), m_frameDrawn(std::move(frameDrawn)) {
    setObjectName(QStringLiteral("videoView"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    if (!m_engine) return;
    // The engine goes first: free its renderer while it still can.
    connect(m_engine, &MpvVideoEngine::closing, this, &MpvVideoView::detach, Qt::DirectConnection);
    // Only the view that attached the renderer owns it; if one is already attached, m_ownsRenderer
    // stays false and attached() keeps this view from drawing.
    if (!m_engine->rendererAttached()) m_ownsRenderer = m_engine->attachRenderer([this] { drawFrame(); });
}

MpvVideoView::~MpvVideoView() {
    detach();
}

void MpvVideoView::detach() {
    if (!attached()) return;
    m_engine->detachRenderer();
    m_ownsRenderer = false;
}

void MpvVideoView::drawFrame() {
    if (!attached()) return;
    const qreal ratio = devicePixelRatioF();
    const QSize pixels(qRound(width() * ratio), qRound(height() * ratio));
    if (pixels.isEmpty()) return;
    if (m_frame.size() != pixels) {
        const std::size_t stride = alignedStride(pixels.width());
        m_pixels = {static_cast<unsigned char *>(std::aligned_alloc(kAlignment, stride * std::size_t(pixels.height()))),
                    &std::free};
        m_frame = QImage(m_pixels.get(), pixels.width(), pixels.height(), qsizetype(stride), QImage::Format_RGB32);
        m_frame.setDevicePixelRatio(ratio);
        // The new buffer holds no picture yet, so paintEvent shows black until a render succeeds.
        m_hasFrame = false;
    }
    // The image's own bytesPerLine is passed so libmpv writes with the same padded stride the
    // image reads.
    if (!m_engine->renderFrame(m_pixels.get(), pixels, std::size_t(m_frame.bytesPerLine()))) return;
    // The fourth byte libmpv leaves is undefined; Qt reads it as opaque.
    for (int y = 0; y < pixels.height(); ++y) {
        auto *line = reinterpret_cast<quint32 *>(m_pixels.get() + std::size_t(y) * std::size_t(m_frame.bytesPerLine()));
        for (int x = 0; x < pixels.width(); ++x) line[x] |= 0xff000000u;
    }
    m_hasFrame = true;
    update();
    // Runs after update() has only been scheduled, so the callback does not wait for the paint.
    if (m_frameDrawn) m_frameDrawn();
}

void MpvVideoView::paintEvent(QPaintEvent *event) {
    QPainter painter(this);
    if (m_hasFrame && attached()) {
        // Source mode copies the pixels without blending, which the alpha forced above makes
        // correct.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(QPointF(0, 0), m_frame);
    } else {
        painter.fillRect(event->rect(), Qt::black);
    }
}

void MpvVideoView::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    // The frame standing is drawn again at the new size.
    drawFrame();
}

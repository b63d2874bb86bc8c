#include "modules/media/mpv_video_view.h"

#include <QPaintEvent>
#include <QPainter>

#include "modules/media/ui_relay.h"
#include "modules/media/video_frames.h"

namespace {

// `frame` as large as fits in `area`, centred, keeping its shape.
QRect containedIn(QSize frame, const QRect &area) {
    const QSize size = frame.scaled(area.size(), Qt::KeepAspectRatio);
    return QRect(area.x() + (area.width() - size.width()) / 2, area.y() + (area.height() - size.height()) / 2,
                 size.width(), size.height());
}

} // namespace

MpvVideoView::MpvVideoView(MpvVideoEngine *engine, std::function<void()> frameDrawn, QWidget *parent)
    : QWidget(parent), m_engine(engine), m_frameDrawn(std::move(frameDrawn)) {
    setObjectName(QStringLiteral("videoView"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    if (!m_engine) return;
    // The engine goes first: let go of its renderer while it still can.
    connect(m_engine, &MpvVideoEngine::closing, this, &MpvVideoView::detach, Qt::DirectConnection);
    if (m_engine->rendererAttached()) return;
    m_finished = std::make_shared<UiRelay>(this, [this] { frameFinished(); });
    m_frames = std::make_shared<VideoFrames>(m_finished);
    m_engine->setRenderSize(pixelSize());
    m_ownsRenderer = m_engine->attachRenderer(m_frames);
}

MpvVideoView::~MpvVideoView() {
    detach();
    if (m_finished) m_finished->release();
}

void MpvVideoView::detach() {
    if (!attached()) return;
    m_engine->detachRenderer();
    m_ownsRenderer = false;
}

QSize MpvVideoView::pixelSize() const {
    const qreal ratio = devicePixelRatioF();
    return QSize(qRound(width() * ratio), qRound(height() * ratio));
}

void MpvVideoView::frameFinished() {
    m_finished->rearm();
    if (attached()) update();
}

void MpvVideoView::paintEvent(QPaintEvent *event) {
    QPainter painter(this);
    bool fresh = false;
    if (m_frames && attached()) m_shown = m_frames->takeLatest(&fresh);
    if (m_shown.isNull() || !attached()) {
        painter.fillRect(event->rect(), Qt::black);
        return;
    }
    // Clear black around the video becomes the window's black.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    const qreal ratio = devicePixelRatioF();
    if (m_shown.size() == pixelSize()) {
        m_shown.setDevicePixelRatio(ratio);
        painter.drawImage(QPointF(0, 0), m_shown);
    } else {
        // The standing frame, until one at this size comes.
        const QRect target = containedIn(m_shown.size() / ratio, rect());
        const QRegion around = QRegion(rect()).subtracted(target);
        for (const QRect &band : around) painter.fillRect(band, Qt::black);
        painter.drawImage(target, m_shown);
    }
    if (fresh && m_frameDrawn) m_frameDrawn();
}

void MpvVideoView::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    if (m_engine) m_engine->setRenderSize(pixelSize());
}

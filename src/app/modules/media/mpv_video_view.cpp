#include "modules/media/mpv_video_view.h"

#include <QGraphicsOpacityEffect>
#include <QGuiApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QWindow>
#include <QtMath>

#include "core/modules/media_module.h"
#include "modules/media/composed_layers.h"
#include "modules/media/ui_relay.h"

namespace {

// Once no frame came for this long, the video has stopped (paused, ended).
constexpr int kSettleMs = 150;

// `frame` as large as fits in `area`, centred, keeping its shape.
QRect containedIn(QSize frame, const QRect &area) {
    const QSize size = frame.scaled(area.size(), Qt::KeepAspectRatio);
    return QRect(area.x() + (area.width() - size.width()) / 2, area.y() + (area.height() - size.height()) / 2,
                 size.width(), size.height());
}

// What `widget` and its children paint over, in `top`'s coordinates; the
// widgets the frames carry themselves go to `composed` instead, bottom first.
QRegion paintedArea(QWidget *widget, const QWidget *top, std::vector<QWidget *> &composed) {
    if (!widget->isVisible()) return {};
    const QGraphicsEffect *effect = widget->graphicsEffect();
    if (const auto *fade = qobject_cast<const QGraphicsOpacityEffect *>(effect);
        fade != nullptr && fade->isEnabled() && fade->opacity() <= 0.0)
        return {};
    // As it paints, not through an effect (a fade).
    if (widget->property(kComposedOverVideo).toBool() && (effect == nullptr || !effect->isEnabled())) {
        composed.push_back(widget);
        return {};
    }
    if (!widget->property(kSeeThroughOverVideo).toBool())
        return QRect(widget->mapTo(top, QPoint(0, 0)), widget->size());
    QRegion area;
    for (QObject *child : widget->children())
        if (auto *childWidget = qobject_cast<QWidget *>(child); childWidget != nullptr && !childWidget->isWindow())
            area += paintedArea(childWidget, top, composed);
    return area;
}

} // namespace

MpvVideoView::MpvVideoView(MpvVideoEngine *engine, std::function<void()> frameDrawn, QWidget *parent)
    : QWidget(parent), m_engine(engine), m_frameDrawn(std::move(frameDrawn)) {
    setObjectName(QStringLiteral("videoView"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_settle.setSingleShot(true);
    m_settle.setInterval(kSettleMs);
    connect(&m_settle, &QTimer::timeout, this, [this] {
        m_composed->framesStopped();
        update();
    });
    // A layer the frames carry changed: the next frame has it as it is now.
    m_composed = new ComposedLayers([this] { updateWindowTarget(true); }, this);
    if (!m_engine) return;
    // The engine goes first: let go of its renderer while it still can.
    connect(m_engine, &MpvVideoEngine::closing, this, &MpvVideoView::detach, Qt::DirectConnection);
    if (m_engine->rendererAttached()) return;
    m_finished = std::make_shared<UiRelay>(this, [this] { frameFinished(); });
    m_frames = std::make_shared<VideoFrames>(m_finished);
    m_frames->setWindowWanted(QGuiApplication::platformName() == QLatin1String("xcb"));
    m_engine->setRenderSize(pixelSize());
    m_ownsRenderer = m_engine->attachRenderer(m_frames);
}

MpvVideoView::~MpvVideoView() {
    detach();
    if (m_finished) m_finished->release();
    // What the page this view is on freed is given back by the module once
    // the page has gone (see the module's entry).
}

void MpvVideoView::detach() {
    if (m_frames) m_frames->setWindowTarget({});
    if (!attached()) return;
    m_engine->detachRenderer();
    m_ownsRenderer = false;
}

QSize MpvVideoView::pixelSize() const {
    const qreal ratio = devicePixelRatioF();
    return QSize(qRound(width() * ratio), qRound(height() * ratio));
}

VideoFrames::WindowTarget MpvVideoView::windowTarget() const {
    return m_frames ? m_frames->windowTarget() : VideoFrames::WindowTarget{};
}

QRegion MpvVideoView::coveredRegion() const {
    std::vector<QWidget *> composed;
    return stackAbove(composed);
}

std::vector<QWidget *> MpvVideoView::composedLayers() const {
    std::vector<QWidget *> composed;
    (void)stackAbove(composed);
    return composed;
}

QRegion MpvVideoView::stackAbove(std::vector<QWidget *> &composed) const {
    const QWidget *top = window();
    const QRect mine(mapTo(top, QPoint(0, 0)), size());
    QRegion covered;
    QRegion visible(mine);
    // Every widget stacked above this one or one of its parents.
    for (const QWidget *child = this; !child->isWindow() && child->parentWidget() != nullptr;
         child = child->parentWidget()) {
        const QWidget *parent = child->parentWidget();
        visible &= QRect(parent->mapTo(top, QPoint(0, 0)), parent->size());
        const QObjectList &siblings = parent->children();
        for (qsizetype i = siblings.indexOf(child) + 1; i < siblings.size(); ++i)
            if (auto *sibling = qobject_cast<QWidget *>(siblings[i]); sibling != nullptr && !sibling->isWindow())
                covered += paintedArea(sibling, top, composed) & mine;
    }
    covered += QRegion(mine).subtracted(visible);
    return covered.translated(-mine.topLeft());
}

void MpvVideoView::updateWindowTarget(bool mayDraw) {
    if (!m_frames || !m_frames->windowWanted()) return;
    VideoFrames::WindowTarget target;
    const QWidget *top = window();
    if (attached() && isVisible() && top->windowHandle() != nullptr && top->windowHandle()->isExposed()) {
        std::vector<QWidget *> composed;
        m_covered = stackAbove(composed);
        const qreal ratio = devicePixelRatioF();
        // What the window paints of them for now (it just painted) stays
        // out of the frames; it is not painted again for a frame.
        QRegion live;
        target.overlay = m_composed->overlay(composed, this, ratio, mayDraw, live);
        const QPoint origin = mapTo(top, QPoint(0, 0));
        target.window = std::uint32_t(top->winId());
        target.origin = QPoint(qRound(origin.x() * ratio), qRound(origin.y() * ratio));
        target.size = pixelSize();
        for (const QRect &open : QRegion(rect()).subtracted(m_covered).subtracted(live)) {
            const QRect pixels(QPoint(qRound(open.x() * ratio), qRound(open.y() * ratio)),
                               QPoint(qRound((open.right() + 1) * ratio) - 1, qRound((open.bottom() + 1) * ratio) - 1));
            target.clip.push_back(pixels.translated(target.origin));
        }
    } else {
        m_covered = rect();
    }
    if (target.clip.empty()) target.overlay.reset();
    if (target != m_frames->windowTarget()) m_frames->setWindowTarget(std::move(target));
}

void MpvVideoView::frameFinished() {
    m_finished->rearm();
    if (!attached()) return;
    bool fresh = false;
    const QImage latest = m_frames->takeLatest(&fresh);
    if (!latest.isNull()) m_shown = latest;
    // A paint took it first and saw to it.
    if (!fresh) return;
    const bool inWindow = m_frames->shownInWindow();
    m_composed->frameShown();
    updateWindowTarget(true);
    if (!inWindow) {
        // Painted as a whole: drawn once it is.
        m_unpainted = true;
        update();
        return;
    }
    // On the screen already, but for what lies under other widgets.
    if (!m_covered.isEmpty()) update(m_covered);
    m_settle.start();
    if (m_frameDrawn) m_frameDrawn();
}

void MpvVideoView::paintEvent(QPaintEvent *event) {
    QPainter painter(this);
    bool fresh = false;
    if (m_frames && attached()) {
        const QImage latest = m_frames->takeLatest(&fresh);
        if (!latest.isNull()) m_shown = latest;
        if (fresh) m_composed->frameShown();
        // Whatever changed over the video is painted now: the frames stay
        // clear of it from the next one on.
        updateWindowTarget(false);
    }
    if (m_shown.isNull() || !attached()) {
        painter.fillRect(event->rect(), Qt::black);
        m_unpainted = false;
        return;
    }
    // Clear black around the video becomes the window's black.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    const qreal ratio = devicePixelRatioF();
    if (m_shown.size() == pixelSize()) {
        m_shown.setDevicePixelRatio(ratio);
        for (const QRect &part : event->region()) {
            const QRect pixels(QPoint(qFloor(part.x() * ratio), qFloor(part.y() * ratio)),
                               QPoint(qCeil((part.right() + 1) * ratio) - 1, qCeil((part.bottom() + 1) * ratio) - 1));
            painter.drawImage(QRectF(part), m_shown, QRectF(pixels));
        }
    } else {
        // The standing frame, until one at this size comes.
        const QRect target = containedIn(m_shown.size() / ratio, rect());
        const QRegion around = QRegion(rect()).subtracted(target);
        for (const QRect &band : around) painter.fillRect(band, Qt::black);
        painter.drawImage(target, m_shown);
    }
    if ((fresh || m_unpainted) && m_frameDrawn) m_frameDrawn();
    m_unpainted = false;
    if (!fresh) return;
    // A new frame, taken by a paint of a part: the rest of what the frame
    // needs painted is painted next.
    const QRegion rest = (m_frames->shownInWindow() ? m_covered : QRegion(rect())).subtracted(event->region());
    if (!rest.isEmpty()) update(rest);
    if (m_frames->shownInWindow()) m_settle.start();
}

void MpvVideoView::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    // No frame of the size before goes into the window from now on.
    if (m_frames) m_frames->setWindowTarget({});
    if (m_engine) m_engine->setRenderSize(pixelSize());
}

void MpvVideoView::hideEvent(QHideEvent *event) {
    QWidget::hideEvent(event);
    if (m_frames) m_frames->setWindowTarget({});
}

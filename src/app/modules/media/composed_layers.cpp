#include "modules/media/composed_layers.h"

#include <algorithm>
#include <utility>

#include <QChildEvent>
#include <QColor>
#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>
#include <QtMath>

#include "core/modules/media_module.h"
#include "core/modules/over_video_picture.h"

namespace {

// Frames without a paint after which a part is taken to rest: a bar that
// moves every other frame stays with the window meanwhile.
constexpr int kQuietFrames = 3;

QColor fillOf(const QWidget *layer) {
    return layer->property(kComposedFillOverVideo).value<QColor>();
}

// `rect` of `widget` in `view`'s pixels at `ratio`.
QRect pixelsIn(const QWidget *widget, const QWidget *view, qreal ratio) {
    // Stacked over the view, not inside it: through the window they share.
    const QWidget *top = view->window();
    const QPoint at = widget->mapTo(top, QPoint(0, 0)) - view->mapTo(top, QPoint(0, 0));
    return QRect(QPoint(qRound(at.x() * ratio), qRound(at.y() * ratio)),
                 QSize(qCeil(widget->width() * ratio), qCeil(widget->height() * ratio)));
}

} // namespace

ComposedLayers::ComposedLayers(std::function<void()> changed, QObject *parent)
    : QObject(parent), m_changed(std::move(changed)) {}

ComposedLayers::~ComposedLayers() {
    letGoAll();
}

void ComposedLayers::carry(QWidget *part) {
    auto *picture = dynamic_cast<OverVideoPicture *>(part);
    if (picture == nullptr) return;
    if (std::any_of(m_carried.begin(), m_carried.end(), [part](const QPointer<QWidget> &p) { return p == part; }))
        return;
    m_carried.emplace_back(part);
    picture->setCarried([self = QPointer<ComposedLayers>(this), part](const QRect &area) {
        // Without frames coming, a new picture would not reach the window.
        if (!self || !self->m_framesComing) return false;
        if (self->m_pictures.count(part) != 0) self->m_changedParts[part] += area;
        // Drawn again with the next frame, which asks for the overlay anew.
        self->m_stale = true;
        return true;
    });
}

namespace {

// Painted by the window again: what the window has of it may be from
// before the changes the frames carried.
void paintedByTheWindow(QWidget *part) {
    dynamic_cast<OverVideoPicture *>(part)->setCarried({});
    part->update();
}

} // namespace

void ComposedLayers::letGo(const QObject *part) {
    std::erase_if(m_carried, [part](const QPointer<QWidget> &carried) {
        if (carried && carried != part) return false;
        if (carried) paintedByTheWindow(carried);
        return true;
    });
}

void ComposedLayers::letGoAll() {
    for (const QPointer<QWidget> &carried : std::exchange(m_carried, {}))
        if (carried) paintedByTheWindow(carried);
}

void ComposedLayers::watch(QWidget *widget) {
    widget->installEventFilter(this);
    m_watched.emplace_back(widget);
    for (QObject *child : widget->children())
        if (auto *childWidget = qobject_cast<QWidget *>(child); childWidget != nullptr && !childWidget->isWindow())
            watch(childWidget);
}

void ComposedLayers::unwatchAll() {
    for (const QPointer<QWidget> &widget : m_watched)
        if (widget) widget->removeEventFilter(this);
    m_watched.clear();
}

QWidget *ComposedLayers::pictureOf(QWidget *widget) const {
    for (QWidget *part = widget; part != nullptr; part = part->parentWidget()) {
        QWidget *parent = part->parentWidget();
        for (const QPointer<QWidget> &layer : m_layers) {
            if (layer == part && !fillOf(part).isValid()) return part;
            if (layer == parent && fillOf(parent).isValid()) return part;
        }
    }
    return nullptr;
}

void ComposedLayers::changedLater() {
    m_stale = true;
    if (m_told || !m_changed) return;
    m_told = true;
    QTimer::singleShot(0, this, [this] {
        m_told = false;
        m_changed();
    });
}

bool ComposedLayers::eventFilter(QObject *watched, QEvent *event) {
    if (m_drawing) return false;
    switch (event->type()) {
    case QEvent::Paint: {
        auto *widget = static_cast<QWidget *>(watched);
        // The view is under all of them: a pass of the window's painting
        // over the video starts with it.
        if (widget == m_view) {
            m_passPainted = QRegion();
            break;
        }
        QWidget *whole = pictureOf(widget);
        if (whole == nullptr) break;
        const QRegion painted =
            static_cast<QPaintEvent *>(event)->region().translated(widget->mapTo(widget->window(), QPoint(0, 0)));
        // Painted only where a part below it in this pass was (a bar moving
        // under the watermark): it is as it was.
        if (painted.subtracted(m_passPainted).isEmpty()) break;
        m_passPainted += painted;
        // It painted: its picture is out of date, and the window paints it
        // for now, but for a part that draws its own picture, which is drawn
        // again at once. Moving alone keeps it.
        m_pictures.erase(whole);
        m_changedParts.erase(whole);
        if (dynamic_cast<OverVideoPicture *>(whole) == nullptr) m_live[whole] = 0;
        changedLater();
        break;
    }
    case QEvent::ChildAdded:
    case QEvent::ChildRemoved: {
        QObject *child = static_cast<QChildEvent *>(event)->child();
        // A part that comes or goes is drawn afresh: another may come where
        // the memory of one gone was.
        forget(child);
        if (auto *widget = qobject_cast<QWidget *>(child);
            event->type() == QEvent::ChildAdded && widget != nullptr && !widget->isWindow())
            watch(widget);
        changedLater();
        break;
    }
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::ZOrderChange:
    case QEvent::DynamicPropertyChange:
        changedLater();
        break;
    default:
        break;
    }
    return false;
}

void ComposedLayers::forget(const QObject *part) {
    letGo(part);
    std::erase_if(m_pictures, [part](const auto &picture) { return static_cast<const QObject *>(picture.first) == part; });
    std::erase_if(m_changedParts,
                  [part](const auto &changed) { return static_cast<const QObject *>(changed.first) == part; });
    std::erase_if(m_live, [part](const auto &live) { return static_cast<const QObject *>(live.first) == part; });
}

void ComposedLayers::framesStopped() {
    m_framesComing = false;
}

void ComposedLayers::frameShown() {
    m_framesComing = true;
    for (auto &[widget, frames] : m_live) {
        (void)widget;
        if (++frames >= kQuietFrames) m_stale = true;
    }
}

QImage ComposedLayers::draw(QWidget *widget, qreal ratio) {
    const QSize pixels(qCeil(widget->width() * ratio), qCeil(widget->height() * ratio));
    QImage drawn(pixels, QImage::Format_ARGB32_Premultiplied);
    drawn.setDevicePixelRatio(ratio);
    drawn.fill(Qt::transparent);
    if (const auto *picture = dynamic_cast<const OverVideoPicture *>(widget); picture != nullptr) {
        // Drawn by itself, without a pass over the window.
        {
            QPainter painter(&drawn);
            picture->drawPicture(painter);
        }
        drawn.setDevicePixelRatio(1.0);
        return drawn;
    }
    // Its own painting and its children's, over nothing: laid over a frame
    // it gives what painting it over that frame gives.
    m_drawing = true;
    widget->render(&drawn, QPoint(), QRegion(), QWidget::DrawChildren);
    m_drawing = false;
    // Laid by frame pixels.
    drawn.setDevicePixelRatio(1.0);
    return drawn;
}

void ComposedLayers::redraw(const QWidget *widget, QImage &picture, const QRegion &area, qreal ratio) {
    // The frames being laid may hold the picture as it was: this is a copy.
    picture.setDevicePixelRatio(ratio);
    {
        QPainter painter(&picture);
        painter.setClipRegion(area);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(area.boundingRect(), Qt::transparent);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        dynamic_cast<const OverVideoPicture *>(widget)->drawPicture(painter);
    }
    picture.setDevicePixelRatio(1.0);
}

std::shared_ptr<const FrameOverlay> ComposedLayers::overlay(const std::vector<QWidget *> &layers, QWidget *view,
                                                            qreal ratio, bool mayDraw, QRegion &live) {
    const bool same = std::equal(layers.begin(), layers.end(), m_layers.begin(), m_layers.end(),
                                 [](QWidget *a, const QPointer<QWidget> &b) { return a == b.data(); });
    if (!same || ratio != m_ratio || view != m_view) {
        unwatchAll();
        letGoAll();
        m_view = view;
        view->installEventFilter(this);
        m_watched.emplace_back(view);
        m_layers.assign(layers.begin(), layers.end());
        for (QWidget *layer : layers) watch(layer);
        m_pictures.clear();
        m_changedParts.clear();
        m_live.clear();
        m_overlay.reset();
        m_ratio = ratio;
        m_stale = true;
    }
    if (layers.empty()) {
        live = QRegion();
        return nullptr;
    }
    if (!m_stale && m_overlay) {
        live = m_liveRegion;
        return m_overlay;
    }
    auto made = std::make_shared<FrameOverlay>();
    QRegion painting;
    bool settled = true;
    auto add = [&](QWidget *widget) {
        auto picture = m_pictures.find(widget);
        if (const auto changed = m_changedParts.find(widget); changed != m_changedParts.end() && picture != m_pictures.end()) {
            // Drawn again where it changed; meanwhile, as it was.
            if (mayDraw) {
                redraw(widget, picture->second, changed->second, ratio);
                m_changedParts.erase(changed);
            } else {
                settled = false;
            }
        }
        if (picture == m_pictures.end()) {
            const auto found = m_live.find(widget);
            const bool quiet = found == m_live.end() || found->second >= kQuietFrames;
            if (!mayDraw || !quiet) {
                // Left to the window, the frames out of it.
                const QPoint at = widget->mapTo(view->window(), QPoint(0, 0)) - view->mapTo(view->window(), QPoint(0, 0));
                painting += QRect(at, widget->size());
                settled = false;
                return;
            }
            if (found != m_live.end()) m_live.erase(found);
            carry(widget);
            picture = m_pictures.emplace(widget, draw(widget, ratio)).first;
        }
        made->layers.push_back(FrameOverlay::Layer{
            QRect(pixelsIn(widget, view, ratio).topLeft(), picture->second.size()), 0, picture->second});
    };
    for (QWidget *layer : layers) {
        const QColor fill = fillOf(layer);
        if (!fill.isValid()) {
            add(layer);
            continue;
        }
        if (fill.alpha() > 0)
            made->layers.push_back(FrameOverlay::Layer{pixelsIn(layer, view, ratio), qPremultiply(fill.rgba()), {}});
        for (QObject *child : layer->children())
            if (auto *part = qobject_cast<QWidget *>(child); part != nullptr && !part->isWindow() && part->isVisible())
                add(part);
    }
    // What the window paints is looked at again with the next frame.
    m_stale = !settled;
    m_overlay = std::move(made);
    m_liveRegion = painting & view->rect();
    live = m_liveRegion;
    return m_overlay;
}
